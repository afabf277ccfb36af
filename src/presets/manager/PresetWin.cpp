#include "presets/manager/PresetWin.h"

#include "platform/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Prompts.h"
#include "presets/manager/PresetMessages.h"

#include <QKeyEvent>

namespace {

/// The drawer's list. Its selection goes from row to row, but never to none, and only by a press or a key: dragging
/// over rows passes them by.
class PresetListBox : public ListBox
{
public:
    using ListBox::ListBox;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        // A list of one column has no other place in a row to go to.
        if (action == MoveHome || action == MoveEnd)
            modifiers |= Qt::ControlModifier;
        return ListBox::moveCursor(action, modifiers);
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override
    {
        const QItemSelectionModel::SelectionFlags command = ListBox::selectionCommand(index, event);
        return command.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate : command;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() == Qt::NoButton)
            ListBox::mouseMoveEvent(event);
    }
};

class PresetRows : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;

    QVariant headerData(int, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? "Preset List" : QVariant();
    }
};

} // namespace

PresetWin::PresetWin(PresetFolder folder, SettingsEditor &editor, QWidget *parent)
    : QWidget(parent)
    , m_folder(std::move(folder))
    , m_editor(editor)
    , m_rows(new PresetRows(this))
{
    setObjectName("PresetWin");
    setAccessibleName("Preset Window");
    setFixedSize(600, 120);

    // clang-format off
    const Form form(this);
    form.box("DrawerGround", {-1, 0, 602, 121}, {{226, 226, 226}, {170, 170, 170}, 1});
    PresetList = form.add<PresetListBox>("PresetList", {128, 19, 300, 94});
    auto *ButtSave = form.button("ButtSave", {450, 15, 120, 18}, "Save as Preset ...", plain(10), "Adds and saves current setting as Preset.");
    ButtRename = form.button("ButtRename", {450, 39, 120, 18}, "Rename Preset ...", plain(10), "Renames selected Preset.");
    ButtDelete = form.button("ButtDelete", {450, 71, 120, 18}, "Delete Preset", plain(10), "Deletes selected Preset.");
    form.separator("Separator11", {450, 62, 120, 4});
    LoadPresetMonitor = form.label("LoadPresetMonitor", {4, 64, 110, 20}, "Loading Preset ...", bold(12), Qt::AlignHCenter);
    ButtDeleteAll = form.button("ButtDeleteAll", {450, 96, 120, 18}, "Delete all Presets", plain(10), "Deletes all Presets.");
    // clang-format on

    LoadPresetMonitor->setTextColor({89, 89, 89});
    LoadPresetMonitor->hide();
    PresetList->setAccessibleName("Preset List");
    PresetList->present(m_rows, plain(12));
    PresetList->setAttribute(Qt::WA_NoMousePropagation);
    PresetList->installEventFilter(this);
    setFocusProxy(PresetList);

    // Whatever moves the highlight loads that preset, and a press on the highlighted row loads it again.
    connect(PresetList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        updateButtons();
        followHighlight();
    });
    connect(PresetList, &ListBox::pressed, this, &PresetWin::followHighlight);
    connect(ButtSave, &QPushButton::clicked, this, &PresetWin::ButtSave_Action);
    connect(ButtRename, &QPushButton::clicked, this, &PresetWin::ButtRename_Action);
    connect(ButtDelete, &QPushButton::clicked, this, &PresetWin::ButtDelete_Action);
    connect(ButtDeleteAll, &QPushButton::clicked, this, &PresetWin::ButtDeleteAll_Action);
    refill();
}

bool PresetWin::eventFilter(QObject *, QEvent *event)
{
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event)->key() : 0;
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    PresetList_KeyDown(key);
    return true;
}

void PresetWin::mousePressEvent(QMouseEvent *event)
{
    // A click on a disabled button arrives here too, but it is no click on the background.
    if (!qobject_cast<QPushButton *>(childAt(event->position().toPoint())))
        emit closeRequested();
}

void PresetWin::PresetList_KeyDown(int key)
{
    // The arrows step from the highlighted row; with none, only Down goes, to the first.
    const int row = PresetList->listIndex() + (key == Qt::Key_Down ? 1 : -1);
    if (row < 0 || row >= m_presets.size())
        return;
    // The list may hold that row as its current one already, unselected, and then would not scroll to it.
    PresetList->setCurrentIndex(m_rows->index(row));
    PresetList->scrollTo(m_rows->index(row));
}

void PresetWin::followHighlight()
{
    // The list is still busy with the event, and a load may show a message. A press that moves the highlight asks
    // twice, and loads once.
    if (!std::exchange(m_loadQueued, true))
        QMetaObject::invokeMethod(this, &PresetWin::PresetList_Change, Qt::QueuedConnection);
}

void PresetWin::PresetList_Change()
{
    m_loadQueued = false;
    if (const int row = PresetList->listIndex(); row >= 0)
        LoadPreset(row);
}

void PresetWin::LoadPreset(int row)
{
    LoadPresetMonitor->show();
    LoadPresetMonitor->repaint();
    // A preset that can not be loaded stays highlighted, so that it can be deleted; the sheet keeps what it showed.
    loadAndReport(this, m_folder, m_presets.at(row),
                  [this](const RenameSettings &settings) { emit presetLoaded(settings); });
    LoadPresetMonitor->hide();
    setFocus();
}

void PresetWin::ButtSave_Action()
{
    if (m_editor.checkNameList("save the preset"))
        askForName(PresetNameDialog::AddWin, std::bind_front(&PresetWin::saveAs, this));
}

bool PresetWin::saveAs(QWidget *dialog, const QString &name)
{
    const QString question =
        "There is already a Preset with the name: " + inQuotes(name) + ".\n\n\nDo you want to replace this Preset?";
    if (m_folder.contains(name) && !confirm(dialog, question))
        return false;
    return succeededOn(dialog, m_folder, name, "saved", SavePref(m_folder.fileOf(name), m_editor.SetPref()));
}

void PresetWin::ButtRename_Action()
{
    if (!m_editor.checkNameList("rename the selected preset"))
        return;
    askForName(PresetNameDialog::RenameWin, [this, oldName = selectedPreset()](QWidget *dialog, const QString &name) {
        return rename(dialog, oldName, name);
    });
}

bool PresetWin::rename(QWidget *dialog, const QString &oldName, const QString &newName)
{
    if (!succeededOn(dialog, m_folder, oldName, "renamed", m_folder.rename(oldName, newName)))
        return false;
    emit presetRenamed(oldName, newName);
    return true;
}

void PresetWin::askForName(const PresetNameDialog::Wording &wording, PresetNameDialog::Action action)
{
    auto *dialog = new PresetNameDialog(wording, selectedPreset(), std::move(action), this);
    connect(dialog, &QDialog::accepted, this, &PresetWin::refill);
    connect(dialog, &QDialog::finished, this, qOverload<>(&QWidget::setFocus));
    connect(dialog, &Sheet::quitRequested, this, &PresetWin::quitRequested);
    dialog->show();
}

void PresetWin::ButtDelete_Action()
{
    const QString preset = selectedPreset();
    if (!confirm(this, "Do yau want to delete the Preset " + inQuotes(preset)
                           + " ?\n\nClick on button ''Cancel'' to hold this Preset or click on button ''Ok'' to "
                             "delete the Preset."))
        return;
    succeededOn(this, m_folder, preset, "deleted", m_folder.remove(preset));
    refill();
}

void PresetWin::ButtDeleteAll_Action()
{
    if (!confirm(this, "Do yau want to delete all Presets ?\n\nClick on button ''Cancel'' to hold the Presets or click "
                       "on button ''Ok'' to delete all Presets."))
        return;

    // One message is enough: what else could not be deleted stays in the list.
    std::pair<QString, std::error_code> firstFailure;
    for (const QString &preset : std::as_const(m_presets)) {
        if (const auto error = m_folder.remove(preset); error && !firstFailure.second)
            firstFailure = {preset, error};
    }
    refill();
    succeededOn(this, m_folder, firstFailure.first, "deleted", firstFailure.second);
}

void PresetWin::refill()
{
    m_presets = m_folder.GetPresetList();
    m_presets.removeOne(DefaultSet);

    QStringList shown;
    std::ranges::transform(std::as_const(m_presets), std::back_inserter(shown), printable);
    // New rows start with none highlighted, which loads nothing: the sheet keeps what it shows.
    m_rows->setStringList(shown);
    updateButtons();
}

void PresetWin::updateButtons()
{
    ButtRename->setEnabled(PresetList->listIndex() >= 0);
    ButtDelete->setEnabled(PresetList->listIndex() >= 0);
    ButtDeleteAll->setEnabled(!m_presets.isEmpty());
}

QString PresetWin::selectedPreset() const
{
    return m_presets.value(PresetList->listIndex());
}
