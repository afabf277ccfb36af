/*
 * Builds the prefix panel and its suffix twin from one class, with their differences held in two
 * rows of type Side. Pointers to members in a row lead load(), read() and store() to the settings
 * of that side. A change in one of the three popups runs DateMenu_Change(), which enables what the
 * chosen date needs and writes the sample text. read() passes that text on as the date part, so
 * the sample has to be up to date before it is read.
 */
#include "preferences/AffixPanel.h"

#include "naming/DateParts.h"

namespace {

using S = RenameSettings;

const char EnDash[] = "–";

/// A popup cannot have a row "-", which is a dividing line, so it shows the hyphen as a dash.
QString storedSeparator(const PopupMenu *popup)
{
    return popup->text() == EnDash ? "-" : popup->text();
}

QStringList dateRows()
{
    // The row number is what the settings keep and what GetCurrentDateTime() receives, so the rows
    // have to follow the order of DatePartTable.
    QStringList rows;
    for (const DatePart &part : DatePartTable)
        rows.append(part.caption);
    return rows;
}

} // namespace

// Prefix and Suffix fill these fields by position, so a field that is added or moved here has to
// change place in both rows as well.
struct AffixPanel::Side
{
    const char *word;
    const char *panelName;
    const char *outerSeparatorName;
    const char *dateCaptionName;
    const char *outerCaptionName;
    RenameMode ownMode;
    // The panel and its controls are laid out for this top. prepareFor() later moves the panel as
    // a whole.
    int topWithNumbering;
    int topWithTwin;
    int dateMenuHeight;

    // From here on, each field says which member of RenameSettings a control of this side is tied
    // to.
    QString S::*text;
    int S::*dateRow;
    bool S::*addAfter;
    QString S::*dateSeparator;
    int S::*dateSeparatorRow;
    QString S::*outerSeparator;
    int S::*outerSeparatorRow;
    QString S::*datePart;
};

// clang-format off
const AffixPanel::Side AffixPanel::Prefix = {
    "Prefix", "PreGroupBox", "PrefixMPSep", "Sep1", "Sep2", RenameMode::Prefix, 142, 102, 16,
    &S::NamePrefix, &S::MenuPrefix, &S::PrefixAddA,
    &S::PrefixDSep, &S::PrefixDSepIDX, &S::PrefixPSep, &S::PrefixPSepIDX, &S::TempPrefixZu,
};

const AffixPanel::Side AffixPanel::Suffix = {
    "Suffix", "SufGroupBox", "SuffixMSSep", "Sep3", "Sep4", RenameMode::Suffix, 198, 178, 18,
    &S::NameSuffix, &S::MenuSuffix, &S::SuffixAddA,
    &S::SuffixDSep, &S::SuffixDSepIDX, &S::SuffixSSep, &S::SuffixSSepIDX, &S::TempSuffixZu,
};
// clang-format on

AffixPanel::AffixPanel(const Form &page, const Side &side)
    : ModePanel(page, side.panelName, {25, side.topWithNumbering, 550, 50}, GroupBoxLook,
                {RenameMode::Numbering, RenameMode::PrefixAndSuffix, side.ownMode})
    , m_side(side)
    , m_pageTop(side.topWithNumbering - y())
{
    const QString word = side.word;
    const int top = side.topWithNumbering;
    // A chosen separator is saved by its row as well as by its text, so a new order would make
    // saved rows select something else.
    const QStringList separators = {"_", "/", ".", EnDash, ",", " "};

    // clang-format off
    auto *field = panel.field(word + "Feld", {80, top + 15, 120, 18}, word, plain(10));
    panel.label(word + "Text", {31, top + 15, 42, 18}, word + ':', bold(12));
    m_addAfter = panel.checkBox(word + "MenuAdd", {480, top + 13, 86, 24}, "  Add it after\n  " + word + " text.", plain(10));
    m_dateMenu = panel.popup(word + "Menu", {212, top + 16, 120, side.dateMenuHeight}, word + " date", plain(10), dateRows());
    m_sample = panel.label(word + "MM", {84, top + 36, 240, 12}, "Add current Date, Time", plain(10));
    m_dateSeparator = panel.popup(word + "MDSep", {431, top + 6, 40, 16}, "Date separator", plain(10), separators);
    m_dateSeparatorCaption = panel.label(side.dateCaptionName, {341, top + 6, 84, 16}, "Date Separator:", plain(10));
    m_outerSeparatorCaption = panel.label(side.outerCaptionName, {341, top + 28, 84, 16}, word + " Separator:", plain(10));
    m_outerSeparator = panel.popup(side.outerSeparatorName, {431, top + 28, 40, 16}, word + " separator", plain(10), separators);
    // clang-format on

    field->strip(u':');
    bind(field, side.text);
    m_sample->setTextColor({169, 69, 0});
    connect(m_addAfter, &CheckBox::action, this, &ModePanel::edited);
    for (const PopupMenu *popup : {m_dateMenu, m_dateSeparator, m_outerSeparator})
        connect(popup, &PopupMenu::changed, this, &AffixPanel::DateMenu_Change);
}

void AffixPanel::prepareFor(RenameMode mode)
{
    constexpr int TopAlone = 142;
    // The panel serves three modes, so the last case is PrefixAndSuffix, where the tops 102 and
    // 178 put the prefix panel above the suffix panel.
    const int top = mode == RenameMode::Numbering ? m_side.topWithNumbering
                    : mode == m_side.ownMode      ? TopAlone
                                                  : m_side.topWithTwin;
    // The tops are page coordinates, while move() wants those of the parent; m_pageTop is the
    // difference. If the prefix panel was built for 142 and lies at y 120, m_pageTop is 22, and a
    // top of 102 moves it to 80.
    move(x(), top - m_pageTop);
}

void AffixPanel::load(const RenameSettings &settings)
{
    ModePanel::load(settings);
    loadDateRow(settings);
    m_dateSeparator->setListIndex(settings.*m_side.dateSeparatorRow);
    m_outerSeparator->setListIndex(settings.*m_side.outerSeparatorRow);
    m_addAfter->setValue(settings.*m_side.addAfter);
}

void AffixPanel::loadDateRow(const RenameSettings &settings)
{
    m_dateMenu->setListIndex(settings.*m_side.dateRow);
}

void AffixPanel::read(RenameSettings &settings) const
{
    ModePanel::read(settings);
    settings.*m_side.dateRow = m_dateMenu->currentIndex();
    settings.*m_side.addAfter = m_addAfter->isChecked();
    // The sample already holds the date with its outer separator, so the separators are not read
    // here on their own.
    settings.*m_side.datePart = m_sample->text();
}

void AffixPanel::store(RenameSettings &settings) const
{
    // Takes what the live example uses as well; the separators are added only for saving.
    read(settings);
    settings.*m_side.dateSeparator = storedSeparator(m_dateSeparator);
    settings.*m_side.dateSeparatorRow = m_dateSeparator->currentIndex();
    settings.*m_side.outerSeparator = storedSeparator(m_outerSeparator);
    settings.*m_side.outerSeparatorRow = m_outerSeparator->currentIndex();
}

void AffixPanel::DateMenu_Change()
{
    const int row = m_dateMenu->currentIndex();
    // Row 0 means no date, so there is nothing to set off from the name, and the outer separator
    // stays out of the sample.
    const bool hasDate = row != 0;
    m_addAfter->setEnabled(hasDate);
    m_outerSeparatorCaption->setEnabled(hasDate);
    m_outerSeparator->setEnabled(hasDate);
    m_dateSeparatorCaption->setEnabled(hasSeveralFields(row));
    m_dateSeparator->setEnabled(hasSeveralFields(row));

    const QString date = GetCurrentDateTime(row, m_dateSeparator->text());
    const QString outer = hasDate ? m_outerSeparator->text() : QString();
    // The separator always lies on the side of the name: for a date D and "_" the prefix gives
    // "D_" and the suffix "_D". The comparison is by address, so the panel has to be made with
    // Prefix or Suffix itself, not with a copy.
    m_sample->setText(&m_side == &Prefix ? date + outer : outer + date);
    emit edited();
}
