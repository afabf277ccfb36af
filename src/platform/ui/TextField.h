#pragma once

#include <QLineEdit>

#include <functional>

/// A one-line field. It takes at most one of the rules that limit its text.
class TextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit TextField(QWidget *parent);

    /// Shows \a text from its beginning, and emits selChange() also when the field held that text already.
    void setValue(const QString &text);

    // An edit that would break one of these two is refused as a whole.
    void acceptDigits(int most);
    void acceptLettersAndDigits(int most);
    /// What is typed or pasted beyond \a most characters is dropped. A longer text given by setValue() stays whole,
    /// and edits of it are held to its own length.
    void limitLength(int most);
    /// \a character vanishes from the text, however it came in.
    void strip(QChar character);

    /// Swallows each key whose text \a accepts refuses. Shortcuts, and keys without text, always pass.
    void filterKeys(std::function<bool(const QString &key)> accepts) { m_acceptsKey = std::move(accepts); }

signals:
    /// The text changed or the insertion point moved.
    void selChange();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool refuses(const QString &key) const { return m_acceptsKey && !key.isEmpty() && !m_acceptsKey(key); }

    std::function<bool(const QString &)> m_acceptsKey;
    qsizetype m_givenLength = 0; ///< in characters, of the text last given by setValue()
};
