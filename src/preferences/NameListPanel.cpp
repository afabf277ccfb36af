/*
 * Lets the user choose, drop or reload a file of names and shows them in a table. These three ways
 * meet in readFile(), which checks the path, has the file split by the chosen separator and hands
 * the outcome to showNames() and showFound(). load() takes the names from the settings instead of
 * reading the file. The model holds the only list of names in the panel, and hasNames() and
 * store() ask it.
 */
#include "preferences/NameListPanel.h"

#include "naming/NameListFile.h"
#include "platform/Text.h"
#include "platform/ui/DropTarget.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Prompts.h"
#include "preferences/StorablePath.h"

#include <QAbstractTableModel>

/// The names, numbered from 1.
class NameListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    const QStringList &names() const { return TempImportNameListArray; }

    void setNames(const QStringList &names)
    {
        // The attached view drops what it knows of the old rows during a reset, so the list may
        // change only between these two calls.
        beginResetModel();
        TempImportNameListArray = names;
        endResetModel();
    }

    // A valid parent is a cell, and the cells of a table have no rows beneath them.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(names().size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // With the wrong separator the whole file is one name, which would take long to lay out.
        constexpr int MostShown = 300;
        if (role != Qt::DisplayRole)
            return {};
        // Row 0 shows the number 1. The cut to 300 characters is for display only, as store()
        // takes the whole names from names().
        return index.column() == 0 ? QString::number(index.row() + 1) : printable(names()[index.row()].left(MostShown));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The rows need no header, as the first column numbers them.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section == 0 ? "File #" : "File Name";
    }

private:
    QStringList TempImportNameListArray;
};

NameListPanel::NameListPanel(const Form &page, FileType fileType)
    : ModePanel(page, "ImportNamelistGroupBox", {25, 83, 550, 217}, GreyLook, {RenameMode::NameList})
    , m_fileType(std::move(fileType))
    , m_names(new NameListModel(this))
{
    // The row of the popup is saved and also handed to GetNameList(), so it has to match the order
    // of NameListSeparatorTable.
    QStringList separators;
    for (const NameListSeparator &separator : NameListSeparatorTable)
        separators.append(separator.caption);

    // clang-format off
    NameListSepMenu = panel.popup("NameListSepMenu", {42, 135, 180, 18}, "Separator", plain(11), separators);
    auto *ButtNameListFile = panel.button("ButtNameListFile", {58, 186, 150, 16}, "Select a name list file", plain(11));
    Listbox1 = panel.add<ListBox>("Listbox1", {239, 99, 320, 160});
    auto *pathBar = panel.box("NameListFilePathFeldBG", {40, 266, 520, 18}, {{229, 229, 229}, {191, 191, 191}, 1, 8});
    NameListFilePathFeld = panel.inside(pathBar).label("NameListFilePathFeld", {49, 268, 502, 14}, "No name list file.", plain(11), Qt::AlignRight);
    ButtNameListFileRL = panel.button("ButtNameListFileRL", {65, 234, 130, 16}, "Reload name list file", plain(11));
    panel.label("NameListFileTXT", {40, 99, 190, 18}, "Load file names from a file:", bold(12));
    // clang-format on

    NameListFilePathFeld->setShowsPath();
    Listbox1->setAccessibleName("New names");
    Listbox1->setStripeColor({236, 243, 254});
    Listbox1->present(m_names, plain(11), {50});
    connect(ButtNameListFile, &QPushButton::clicked, this, &NameListPanel::ButtNameListFile_Action);
    connect(ButtNameListFileRL, &QPushButton::clicked, this, &NameListPanel::ButtNameListFileRL_Action);
    // Drops on a scrolling view arrive at its viewport, so the target is placed there. Of several
    // files only the first is read.
    connect(new DropTarget(Listbox1->viewport(), m_fileType), &DropTarget::dropped, this,
            [this](const Paths &files) { readFile(files.front()); });
}

void NameListPanel::load(const RenameSettings &settings)
{
    NameListFilePathFeld->setText(settings.ImportFileListPath);
    NameListSepMenu->setListIndex(settings.ImportFileListSep);
    // The names were read when the preset was loaded. A file that is there looks as it does when it is chosen, also
    // while it holds no names: it can be reloaded once it does.
    const bool found = pathExists(lookUpPath(settings.ImportFileListPath));
    // When the file is missing, the list stays empty even if the settings still hold names.
    showNames(found ? settings.ImportFileListArray : QStringList());
    showFound(found);
}

void NameListPanel::store(RenameSettings &settings) const
{
    // An empty list overwrites nothing, so names, separator and path in the settings survive, for
    // instance when the file was missing on load.
    if (!hasNames())
        return;
    settings.ImportFileListArray = m_names->names();
    settings.ImportFileListSep = NameListSepMenu->currentIndex();
    settings.ImportFileListPath = NameListFilePathFeld->text();
}

bool NameListPanel::hasNames() const
{
    return !m_names->names().isEmpty();
}

void NameListPanel::ButtNameListFile_Action()
{
    // The choice is empty when the user cancels, and then the list stays as it is.
    if (const auto file = Prompter::current().choose(this, m_fileType); file && pathExists(*file))
        readFile(*file);
}

void NameListPanel::ButtNameListFileRL_Action()
{
    // The path is looked up anew, as the file may have gone since. In that case the names stay in
    // the list, but the path turns red and the button is disabled.
    if (const Path file = lookUpPath(NameListFilePathFeld->text()); pathExists(file))
        readFile(file);
    else
        showFound(false);
}

void NameListPanel::readFile(const Path &file)
{
    // Checked before anything changes, so a refused file leaves the earlier path and names in
    // place.
    if (!isStorablePath(this, file, "file", "the Name List File"))
        return;
    // Another separator does not split the names again by itself. It takes effect here, on the
    // next choice, drop or reload.
    const auto names = GetNameList(file, NameListSepMenu->currentIndex());
    NameListFilePathFeld->setText(decodeName(file));
    // A failed read empties the list, so that the names of an earlier file do not stand beside the
    // new path.
    showNames(names ? *names : QStringList());
    showFound(bool(names));
    if (!names)
        showFailure(this, "The Name List File could not be read.", file, names.error());
}

void NameListPanel::showNames(const QStringList &names)
{
    m_names->setNames(names);
    // With the last row in view, its number tells how many names there are.
    Listbox1->scrollToBottom();
}

void NameListPanel::showFound(bool found)
{
    // Reloading makes sense only for a file that was found, so the button and the colour of the
    // path change together.
    ButtNameListFileRL->setEnabled(found);
    NameListFilePathFeld->setTextColor(found ? QColor(89, 89, 89) : QColor(217, 0, 0));
}
