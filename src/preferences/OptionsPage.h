#pragma once

#include "naming/RenameSettings.h"
#include "platform/ui/FileType.h"
#include "platform/ui/Form.h"

/// The page "Options/ Saving": the default folder, copying or moving into it, and four further options.
class OptionsPage : public QObject
{
    Q_OBJECT

public:
    OptionsPage(const Form &page, const FileType &folderType);

    void load(const RenameSettings &settings);
    void store(RenameSettings &settings) const;

private:
    void SetTargetFolderButton_Action();
    void HandlingBox_Action(CheckBox *box, CheckBox *otherBox);
    void setTargetFolder(const Path &folder);
    void TargetFolderCheck();

    CheckBox *UseCopyFileBox;
    CheckBox *UseMoveFileBox;
    Label *TargetFolderMonitorFeld;
    QList<std::pair<CheckBox *, bool RenameSettings::*>> m_options;
};
