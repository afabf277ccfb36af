#pragma once

#include "naming/RenameSettings.h"
#include "platform/ui/FileType.h"
#include "platform/ui/Form.h"

class AffixPanel;
class ModePanel;
class NameListPanel;

/// The page "File Name": the rename mode, the panels of all modes, and the live example.
class FileNamePage : public QObject
{
    Q_OBJECT

public:
    FileNamePage(const Form &page, const FileType &nameListType);

    void load(const RenameSettings &settings);
    /// Shows only what the mode of \a settings uses, and the two date popups. The other panels keep their controls, but
    /// take what they keep out of sight, and show what follows from it.
    void loadMode(const RenameSettings &settings);
    void store(RenameSettings &settings) const;

    /// True in the name-list mode while there are no names.
    bool lacksNames() const;

private:
    RenameMode mode() const { return RenameMode(RenameMenu->currentIndex()); }
    void RenameMenu_Change();
    void ExampleMonitor();

    PopupMenu *RenameMenu;
    Label *NameMonitorFeld;
    AffixPanel *m_prefixPanel;
    AffixPanel *m_suffixPanel;
    NameListPanel *m_nameListPanel;
    QList<ModePanel *> m_panels;
};
