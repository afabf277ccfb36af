/*
 * Shows a copy of the settings on two tab pages and writes the edited result to the default
 * preset. SetPref lays the values of the pages over m_loaded, and the sheet is accepted only after
 * a successful write. A hidden check box, PMOpener, holds the state of the preset drawer, and its
 * toggling creates or removes the drawer. The drawer reaches the edits through the SettingsEditor
 * interface, and a preset loaded there replaces m_loaded and refills the pages.
 */
#include "preferences/PrefWin.h"

#include "platform/ui/Prompts.h"
#include "platform/ui/Shortcuts.h"
#include "platform/ui/TabPanel.h"
#include "preferences/FileNamePage.h"
#include "preferences/OptionsPage.h"
#include "presets/manager/PresetMessages.h"

#include <QKeyEvent>

namespace {
// The size without the drawer. The drawer is placed at this height, and closing it brings the
// sheet back to it.
constexpr QSize SheetSize(600, 380);
}

PrefWin::PrefWin(RenameSettings settings, PresetFolder presets, const DropTypes &dropTypes, QWidget *parent)
    : Sheet("Preferences", SheetSize, Plain, parent)
    , m_loaded(std::move(settings))
    , m_presets(std::move(presets))
{
    // clang-format off
    const Form form(this);
    auto *SaveButton = form.button("SaveButton", {445, 343, 130, 20}, "Save as Default Set", plain(12), "Saves the current setting as Default Set.");
    form.separator("Separator2", {0, 325, 600, 1});
    auto *ResetButton = form.button("ResetButton", {25, 343, 130, 20}, "Factory Reset", plain(12), "Resets the Default Set to the factory settings.");
    auto *CancelButton = form.button("CancelButton", {165, 343, 130, 20}, "Close Preferences", plain(12), "Closes the Preferences window without any changes.");
    PrefMenuTab = form.add<TabPanel>("PrefMenuTab", {13, 7, 574, 300}, plain(12));
    auto *PresetWinButton = form.button("PresetWinButton", {305, 343, 130, 20}, "Preset Window", plain(12), "Opens and closes the Preset window.");
    PMOpener = form.add<QCheckBox>("PMOpener", {-20, -20, 10, 10});
    MWCurrentPreset = form.label("MWCurrentPreset", {188, 310, 200, 18}, {}, plain(10));
    auto *CurrentPresetTXT = form.label("CurrentPresetTXT", {20, 310, 170, 18}, "Current Preset in Main Window:", bold(10));
    // clang-format on

    // The caption's box reaches into that of the name.
    CurrentPresetTXT->setFont(tightened(bold(10), CurrentPresetTXT->text(), 163));
    for (Label *label : {MWCurrentPreset, CurrentPresetTXT})
        label->setTextColor({101, 101, 101});
    PMOpener->hide(); // It only records whether the drawer is open.
    PMOpener->setEnabled(false);
    m_fileNamePage = new FileNamePage(form.inside(PrefMenuTab->addPage("File Name")), dropTypes.nameList);
    m_optionsPage = new OptionsPage(form.inside(PrefMenuTab->addPage("Options/ Saving")), dropTypes.folder);

    connect(SaveButton, &QPushButton::clicked, this, &PrefWin::SaveButton_Action);
    connect(ResetButton, &QPushButton::clicked, this, &PrefWin::ResetButton_Action);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(addCommandKey(this, Qt::Key_W), &QAction::triggered, this, &QDialog::reject);
    // The button and the drawer's own close request both toggle this box instead of touching the
    // drawer, so box and drawer can not disagree.
    connect(PresetWinButton, &QPushButton::clicked, PMOpener, &QCheckBox::toggle);
    connect(PMOpener, &QCheckBox::toggled, this, &PrefWin::PMOpener_Action);

    PrefMenuTab->setValue(m_loaded.PrefTabIndex);
    m_optionsPage->load(m_loaded);
    m_fileNamePage->load(m_loaded);
}

void PrefWin::setCurrentPreset(const QString &preset)
{
    MWCurrentPreset->setText(preset);
}

// Every key that arrives here is passed over, so QDialog's handling of Return, which clicks a
// default button, does not run either.
void PrefWin::keyPressEvent(QKeyEvent *event)
{
    // Unlike other dialogs, this one does not throw its edits away on Escape.
    event->ignore();
}

RenameSettings PrefWin::SetPref() const
{
    // Starting from the loaded settings keeps the values that have no control. A new default
    // settings object would lose them at the next save.
    RenameSettings settings = m_loaded;
    settings.PrefTabIndex = PrefMenuTab->value();
    m_optionsPage->store(settings);
    m_fileNamePage->store(settings);
    return settings;
}

// Returns true if the caller may go on. The intention completes the last sentence of the message:
// "save the settings" gives "before you save the settings."
bool PrefWin::checkNameList(const char *intention)
{
    if (!m_fileNamePage->lacksNames())
        return true;
    showMessage(this, QString("Missing the Name List File.\n\nThe selected name list file can not be found.\n\n"
                              "Please select a new Name List File before you %1.")
                          .arg(intention));
    return false;
}

void PrefWin::SaveButton_Action()
{
    // The test comes before the write, so a missing name list leaves the preset file untouched and
    // the sheet open.
    if (checkNameList("save the settings"))
        acceptIfWritten(SavePref(m_presets.fileOf(DefaultSet), SetPref()));
}

void PrefWin::ResetButton_Action()
{
    // The edits on the pages play no part in a reset, so the name list is not tested.
    acceptIfWritten(m_presets.FirstSet());
}

// After a failed write the sheet stays open, and the edits are still there for another try.
void PrefWin::acceptIfWritten(std::error_code error)
{
    if (succeededOn(this, m_presets, DefaultSet, "saved", error))
        accept();
}

void PrefWin::PMOpener_Action(bool open)
{
    if (!open) {
        m_drawer->hide();
        // The request to close may come from a signal of the drawer itself, so the object has to
        // outlive this call: deleteLater leaves its deletion to the event loop. The member is
        // cleared at once, so that nothing uses the drawer in between.
        std::exchange(m_drawer, nullptr)->deleteLater();
        setSheetHeight(SheetSize.height());
        emit drawerClosed();
        return;
    }

    // SettingsEditor is a private base, so only code inside this class can hand the sheet over as
    // one. The second "this" is the parent.
    m_drawer = new PresetWin(m_presets, *this, this);
    connect(m_drawer, &PresetWin::closeRequested, PMOpener, &QCheckBox::toggle);
    connect(m_drawer, &PresetWin::presetLoaded, this, &PrefWin::showLoadedPreset);
    connect(m_drawer, &PresetWin::presetRenamed, this, &PrefWin::presetRenamed);
    connect(m_drawer, &PresetWin::quitRequested, this, &Sheet::quitRequested);
    // The drawer sits right below the normal content, at y = 380, and the sheet grows by the
    // drawer's height to make room for it.
    m_drawer->move(0, SheetSize.height());
    setSheetHeight(SheetSize.height() + m_drawer->height());
    m_drawer->show();
    m_drawer->setFocus();
}

void PrefWin::showLoadedPreset(const RenameSettings &settings)
{
    // This has to be replaced too, or the next SetPref would mix the shown values of the new
    // preset with the hidden ones of the old. The tab in front stays, since PrefTabIndex is not
    // applied here.
    m_loaded = settings;
    m_optionsPage->load(settings);
    m_fileNamePage->loadMode(settings);
    emit presetLoaded(settings);
}
