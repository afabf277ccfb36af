#pragma once

#include "engine/RenameButtonClass.h"

class QWidget;

/// What the user is told and asked about a job.
class JobPrompts : public JobQuestions
{
public:
    explicit JobPrompts(QWidget *window);

    /// True when \a settings can rename \a itemCount items. Otherwise says why not.
    bool checkSettings(const RenameSettings &settings, bool presetIsLoaded, int itemCount);
    /// A folder to use in place of a missing default folder; none if the user cancels.
    std::optional<Path> askForTargetFolder(const Path &workFolder);
    /// Says why no job could be ordered with \a settings.
    void reportUnmadeOrder(const RenameSettings &settings, std::error_code reason);

    bool askToContinue() override;
    ReplaceAnswer askToReplace(const QString &name) override;

private:
    QWidget *m_window;
};
