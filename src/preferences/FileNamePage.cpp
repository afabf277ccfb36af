/*
 * Builds the mode popup, the option panels and the live example, and moves settings in and out of
 * them. The row of RenameMenu is the only record of the current mode. A change of it runs
 * RenameMenu_Change(), which prepares and shows the panels that serve the mode and then calls
 * ExampleMonitor(). Edits in a panel reach ExampleMonitor() directly, through edited().
 */
#include "preferences/FileNamePage.h"

#include "naming/Previews.h"
#include "platform/Numbers.h"
#include "preferences/AffixPanel.h"
#include "preferences/CasePanel.h"
#include "preferences/ExtensionPanel.h"
#include "preferences/InsertPanel.h"
#include "preferences/NameListPanel.h"
#include "preferences/NumberingPanel.h"
#include "preferences/RandomPanel.h"
#include "preferences/ReplacePanel.h"
#include "preferences/RomanAffixPanel.h"
#include "preferences/RomanNumberingPanel.h"
#include "preferences/TruncatePanel.h"

namespace {

/// Each mode in the row of its number, and a dividing line in each row between.
QStringList modeRows()
{
    QStringList rows;
    for (const RenameModeRow &row : RenameModeTable) {
        // Pads the list up to the number of the mode: after row 2, a mode 5 first adds lines in
        // rows 3 and 4 and then lands in row 5. The table has to be in rising order, as a smaller
        // number would cut rows off. mode() relies on this match of row and number.
        rows.resize(int(row.mode), "-");
        rows.append(row.caption);
    }
    return rows;
}

} // namespace

FileNamePage::FileNamePage(const Form &page, const FileType &nameListType)
    : QObject(page.parent())
{
    auto *BGbeispiel = page.box("BGbeispiel", {115, 254, 370, 46}, {{241, 241, 241}, {178, 178, 178}, 1, 8});
    NameMonitorFeld =
        page.inside(BGbeispiel).label("NameMonitorFeld", {117, 258, 366, 36}, {}, plain(10), Qt::AlignHCenter);
    NameMonitorFeld->setMultiline();
    RenameMenu = page.popup("RenameMenu", {25, 54, 300, 20}, "Rename mode", plain(12), modeRows());
    connect(RenameMenu, &PopupMenu::changed, this, &FileNamePage::RenameMenu_Change);

    // The Tab key follows the order in which the panels are made.
    m_prefixPanel = new AffixPanel(page, AffixPanel::Prefix);
    m_suffixPanel = new AffixPanel(page, AffixPanel::Suffix);
    m_nameListPanel = new NameListPanel(page, nameListType);
    auto *randomPrefix = new RandomPanel(page, RenameMode::RandomPrefix);
    auto *randomSuffix = new RandomPanel(page, RenameMode::RandomSuffix);
    randomPrefix->mirrorInto(*randomSuffix);
    randomSuffix->mirrorInto(*randomPrefix);

    m_panels = {
        m_prefixPanel,
        m_suffixPanel,
        new NumberingPanel(page),
        randomPrefix,
        randomSuffix,
        new ReplacePanel(page),
        new ExtensionPanel(page),
        new CasePanel(page),
        new TruncatePanel(page),
        new RomanNumberingPanel(page),
        new RomanAffixPanel(page),
        new InsertPanel(page),
        m_nameListPanel,
    };
    for (const ModePanel *panel : std::as_const(m_panels))
        connect(panel, &ModePanel::edited, this, &FileNamePage::ExampleMonitor);
}

void FileNamePage::load(const RenameSettings &settings)
{
    for (ModePanel *panel : std::as_const(m_panels))
        panel->load(settings);
    // Comes after the panels, so that a change of mode finds them filled.
    RenameMenu->setListIndex(leadingInt(settings.RenameMenuIndex));
}

void FileNamePage::loadMode(const RenameSettings &settings)
{
    // A panel that does not serve the mode gets loadHidden(), which does nothing for the affix
    // panels, so their date rows are loaded here.
    m_prefixPanel->loadDateRow(settings);
    m_suffixPanel->loadDateRow(settings);
    const auto mode = settings.mode();
    for (ModePanel *panel : std::as_const(m_panels)) {
        if (mode && panel->serves(*mode))
            panel->load(settings);
        else
            panel->loadHidden(settings);
    }
    // Settings without a mode leave the popup on its row, and then no panel gets load().
    if (mode)
        RenameMenu->setListIndex(int(*mode));
}

void FileNamePage::store(RenameSettings &settings) const
{
    settings.RenameMenuIndex = QString::number(int(mode()));
    // Hidden panels are stored too, so that the choices made for other modes are saved as well.
    for (const ModePanel *panel : m_panels)
        panel->store(settings);
}

bool FileNamePage::lacksNames() const
{
    return mode() == RenameMode::NameList && !m_nameListPanel->hasNames();
}

void FileNamePage::RenameMenu_Change()
{
    for (ModePanel *panel : std::as_const(m_panels)) {
        // Several panels can serve one mode, as both affix panels do for PrefixAndSuffix, and each
        // has to take its place before it is shown.
        if (panel->serves(mode()))
            panel->prepareFor(mode());
        setShown(panel, panel->serves(mode()), RenameMenu);
    }
    ExampleMonitor();
}

void FileNamePage::ExampleMonitor()
{
    // Starts from fresh settings and reads only the panels of this mode, so that entries in hidden
    // panels do not show in the example.
    RenameSettings typed;
    for (const ModePanel *panel : std::as_const(m_panels)) {
        if (panel->serves(mode()))
            panel->read(typed);
    }
    NameMonitorFeld->setText(liveExample(mode(), typed));
}
