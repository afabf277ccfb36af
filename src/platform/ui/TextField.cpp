/*
 * Extends QLineEdit by limits on its text and a filter on its keys. The limits are validators: the
 * pattern ones refuse an edit, while RepairingValidator rewrites the text and then accepts it. A
 * line edit holds one validator, so a later limit replaces an earlier one. Keys and input-method
 * commits pass refuses() before QLineEdit gets their text.
 */
#include "platform/ui/TextField.h"

#include "platform/Text.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <limits>

namespace {

/// Lets every edit through after a repair.
class RepairingValidator : public QValidator
{
public:
    using Repair = std::function<void(QString &text, int &cursor)>;

    RepairingValidator(Repair repair, QObject *parent)
        : QValidator(parent)
        , m_repair(std::move(repair))
    {
    }

    State validate(QString &text, int &cursor) const override
    {
        m_repair(text, cursor);
        return Acceptable;
    }

private:
    Repair m_repair;
};

QValidator *patternValidator(const QString &characterClass, int most, QObject *parent)
{
    // For "[0-9]" and 3 the pattern is "[0-9]{0,3}", so an empty text is valid too.
    return new QRegularExpressionValidator(QRegularExpression(characterClass + QString("{0,%1}").arg(most)), parent);
}

} // namespace

TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
    // By default QLineEdit cuts a text at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &TextField::selChange);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TextField::selChange);
}

void TextField::setValue(const QString &text)
{
    // Has to be set before setText(), which runs the validator of limitLength(), and that reads
    // this length.
    m_givenLength = characterCount(text);
    setText(text);
    if (!hasFocus())
        setCursorPosition(0);
    emit selChange();
}

void TextField::acceptDigits(int most)
{
    setValidator(patternValidator("[0-9]", most, this));
}

void TextField::acceptLettersAndDigits(int most)
{
    // A letter counts once together with its combining marks.
    setValidator(patternValidator(R"((?:[\p{L}\p{Nd}]\p{M}*))", most, this));
}

void TextField::limitLength(int most)
{
    const auto dropExcess = [this, most](QString &text, int &cursor) {
        // The limit binds typing: a longer text that was given, such as a name made elsewhere, is not cut.
        const qsizetype longest = std::max<qsizetype>(most, m_givenLength);
        const qsizetype excess = characterCount(text) - longest;
        if (excess <= 0)
            return;
        // What has just come in stands before the insertion point.
        const qsizetype keptBefore = characterCount(text.left(cursor)) - excess;
        // With a limit of 5, "XY" typed after the "ab" of "abcde" gives "abXYcde" and cursor 4.
        // The excess is 2, so 2 characters before the cursor are kept, "XY" goes, and the cursor
        // returns to 2.
        const qsizetype start = characterOffset(text, keptBefore);
        text.remove(start, cursor - start);
        text.truncate(characterOffset(text, longest));
        cursor = int(start);
    };
    setValidator(new RepairingValidator(dropExcess, this));
}

void TextField::strip(QChar character)
{
    const auto remove = [character](QString &text, int &cursor) {
        // Counted while the characters are still there: without ':', "a:b" with cursor 2 becomes
        // "ab" with cursor 1.
        cursor -= int(text.left(cursor).count(character));
        text.remove(character);
    };
    setValidator(new RepairingValidator(remove, this));
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier) || !refuses(event->text()))
        QLineEdit::keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    // Only the commit is emptied. The event still goes on, so that QLineEdit can update the text
    // being composed.
    if (refuses(event->commitString()))
        event->setCommitString({});
    QLineEdit::inputMethodEvent(event);
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A popup, such as the context menu, takes the focus only for a while, so the field does not
    // count as left.
    if (event->reason() != Qt::PopupFocusReason)
        emit lostFocus();
}
