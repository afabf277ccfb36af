/*
 * Builds the page for the default folder and the six check boxes, and carries their values between
 * the controls and a RenameSettings. m_options pairs each box with a settings member, so that load
 * and store walk the same table. The folder has no variable of its own: the text of its label is
 * the value. A folder that is chosen or dropped goes through setTargetFolder, and
 * TargetFolderCheck then decides whether the copy and move boxes can be used.
 */
#include "preferences/OptionsPage.h"

#include "platform/Text.h"
#include "platform/ui/DropTarget.h"
#include "platform/ui/Prompts.h"
#include "preferences/StorablePath.h"

OptionsPage::OptionsPage(const Form &page, const FileType &folderType)
    : QObject(page.parent())
{
    constexpr BoxLook HeadingLook = {{229, 229, 229}, {153, 153, 153}, 1, 8};

    // clang-format off
    page.box("RoundRectangle1", {25, 54, 180, 18}, HeadingLook);
    page.label("CopyMoveText", {35, 54, 200, 18}, "Copying or Moving files:", tightened(bold(12), "Copying or Moving files:", 162));
    UseCopyFileBox = page.checkBox("UseCopyFileBox", {40, 81, 320, 20}, "   Copy files to the Default Folder and rename them.", plain(11));
    UseMoveFileBox = page.checkBox("UseMoveFileBox", {40, 105, 320, 20}, "   Move files to the Default Folder and rename them.", plain(11));
    auto *SetTargetFolderButton = page.button("SetTargetFolderButton", {380, 92, 150, 20}, "Set the Default Folder", plain(11));
    auto *BGpath = page.box("BGpath", {74, 138, 450, 34}, {{241, 241, 241}, {178, 178, 178}, 1, 8});
    TargetFolderMonitorFeld = page.inside(BGpath).label("TargetFolderMonitorFeld", {80, 142, 440, 26}, {}, italic(plain(10)), Qt::AlignHCenter);
    page.separator("Separator7", {40, 184, 520, 4});

    page.box("RoundRectangle2", {25, 207, 180, 18}, HeadingLook);
    page.label("AddOptionsText", {35, 207, 200, 18}, "Additional options:", bold(12));
    auto *AddFilesBox = page.checkBox("AddFilesBox", {40, 235, 250, 20}, "   On drop, add files to a batch.", plain(11));
    auto *SubFolderBox = page.checkBox("SubFolderBox", {40, 259, 250, 20}, "   Search subfolders for files too.", plain(11));
    page.separator("Separator12", {290, 233, 4, 48});
    auto *OFDateBox = page.checkBox("OFDateBox", {300, 235, 260, 20}, "   Set the date of the file to the current date.", plain(11));
    auto *QuitAfterJobBox = page.checkBox("QuitAfterJobBox", {300, 259, 270, 20}, "   Quit the Application after the Job is finished.", plain(11));
    // clang-format on

    // Copying comes after moving, so that it is the one that stays on when a preset has both.
    m_options = {
        {UseMoveFileBox, &RenameSettings::UseMoveFile}, {UseCopyFileBox, &RenameSettings::UseCopyFile},
        {AddFilesBox, &RenameSettings::AddFilesStatus}, {SubFolderBox, &RenameSettings::SubFolderStatus},
        {OFDateBox, &RenameSettings::OFDateStatus},     {QuitAfterJobBox, &RenameSettings::QuitAfterJob},
    };
    TargetFolderMonitorFeld->setMultiline();
    TargetFolderMonitorFeld->setShowsPath();

    connect(SetTargetFolderButton, &QPushButton::clicked, this, &OptionsPage::SetTargetFolderButton_Action);
    connect(UseCopyFileBox, &CheckBox::action, this, [this] { HandlingBox_Action(UseCopyFileBox, UseMoveFileBox); });
    connect(UseMoveFileBox, &CheckBox::action, this, [this] { HandlingBox_Action(UseMoveFileBox, UseCopyFileBox); });
    // Only the first of several dropped folders is taken.
    connect(new DropTarget(BGpath, folderType), &DropTarget::dropped, this,
            [this](const Paths &folders) { setTargetFolder(folders.front()); });
}

void OptionsPage::load(const RenameSettings &settings)
{
    // The folder goes in before the boxes, because the actions of the copy and move boxes test the
    // folder that the label shows. With both set in a preset, moving is ticked first, then copying
    // is ticked and its action unticks moving.
    TargetFolderMonitorFeld->setText(settings.DefaultTargetFolder);
    for (const auto &[box, setting] : std::as_const(m_options))
        box->setValue(settings.*setting);
}

void OptionsPage::store(RenameSettings &settings) const
{
    settings.DefaultTargetFolder = TargetFolderMonitorFeld->text();
    for (const auto &[box, setting] : m_options)
        settings.*setting = box->isChecked();
}

void OptionsPage::SetTargetFolderButton_Action()
{
    // Without a chosen folder the label and the boxes stay as they are.
    if (const auto folder = chooseFolder(TargetFolderMonitorFeld))
        setTargetFolder(*folder);
}

void OptionsPage::HandlingBox_Action(CheckBox *box, CheckBox *otherBox)
{
    // Copying and moving exclude each other, but both may be off: unticking one box does not tick
    // the other.
    if (box->isChecked())
        otherBox->setChecked(false);
    // The folder is looked up again at each click, so one that has vanished since it was set turns
    // red here and the box just ticked goes off again.
    TargetFolderCheck();
}

void OptionsPage::setTargetFolder(const Path &folder)
{
    // A refused folder leaves the former one in place, along with the state of the boxes.
    if (!isStorablePath(TargetFolderMonitorFeld, folder, "folder", "the Default Folder"))
        return;
    // This is the same decoding that isStorablePath has tested, so the text that store hands on is
    // one that a preset can hold.
    TargetFolderMonitorFeld->setText(decodeName(folder));
    TargetFolderCheck();
}

void OptionsPage::TargetFolderCheck()
{
    // Jobs copy and move only into a folder, so a file there fails as a missing folder does, also when loaded.
    const bool usable = isFolder(lookUpPath(TargetFolderMonitorFeld->text()));
    TargetFolderMonitorFeld->setTextColor(usable ? QColor(0, 0, 0) : QColor(220, 0, 0));
    // Both boxes are unticked as well as disabled, so that store can not write a copy or move
    // without a folder. A usable folder enables them again but does not bring back an earlier
    // tick.
    for (CheckBox *box : {UseCopyFileBox, UseMoveFileBox}) {
        box->setEnabled(usable);
        if (!usable)
            box->setChecked(false);
    }
}
