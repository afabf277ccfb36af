#pragma once

#include "platform/ui/FileType.h"
#include "preferences/ModePanel.h"

class ListBox;
class NameListModel;

/// The file that holds the new names, its separator, and the names that were read from it.
class NameListPanel : public ModePanel
{
    Q_OBJECT

public:
    NameListPanel(const Form &page, FileType fileType);

    void load(const RenameSettings &settings) override;
    void store(RenameSettings &settings) const override;

    bool hasNames() const;

private:
    void ButtNameListFile_Action();
    void ButtNameListFileRL_Action();
    void readFile(const Path &file);
    void showNames(const QStringList &names);
    void showFound(bool found);

    FileType m_fileType;
    NameListModel *m_names;
    PopupMenu *NameListSepMenu;
    ListBox *Listbox1;
    Label *NameListFilePathFeld;
    QPushButton *ButtNameListFileRL;
};
