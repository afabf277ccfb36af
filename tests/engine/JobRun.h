#pragma once

#include "engine/Intake.h"
#include "engine/RenameJob.h"
#include "engine/UndoJob.h"
#include "platform/Errors.h"
#include "support/Sandbox.h"

/// Runs a job and its undo on the test's thread, and plays the user.
class JobRun : private JobSupervisor
{
public:
    std::function<bool()> goesOn = [] { return true; };
    QList<ReplaceAnswer> answers; ///< when they run out, the answer is Skip
    QStringList asked;
    UndoJournal journal;
    Sandbox config;

    /// Returns the text of each row.
    QStringList run(const Sandbox &folder, const QByteArrayList &items, const RenameSettings &settings)
    {
        return run(listOf(folder, items), settings);
    }

    /// The same for a list that the test has filled.
    QStringList run(WorkingFileList list, const RenameSettings &settings)
    {
        sortByName(list);
        m_texts = QStringList(list.size());

        const auto order = JobOrder::make(list, settings, config.path(".TempFolder"));
        if (!order)
            return {"No order: " + reasonText(order.error())};
        RenameJob(*order, journal, m_progress, *this).run();
        return collect();
    }

    QStringList undo()
    {
        UndoJob(journal, m_progress).run();
        return collect();
    }

    /// The items as the intake lists them, in the order of the rows.
    static WorkingFileList listOf(const Sandbox &folder, const QByteArrayList &items)
    {
        DropBuffer dropped;
        for (const QByteArray &item : items)
            dropped.push_back(folder.path(item));
        WorkingFileList list;
        if (const auto unread = DragDropFiles(list, dropped))
            QTest::qFail(("Not listed: " + unread->path).c_str(), __FILE__, __LINE__);
        sortByName(list);
        return list;
    }

private:
    QStringList collect()
    {
        for (const RowReport &report : m_progress.take().reports)
            m_texts[report.row] = report.result.text();
        return m_texts;
    }

    bool mayGoOn() override { return goesOn(); }

    ReplaceAnswer askToReplace(const QString &name) override
    {
        asked.append(name);
        return answers.isEmpty() ? ReplaceAnswer::Skip : answers.takeFirst();
    }

    JobProgress m_progress;
    QStringList m_texts;
};

/// Settings that give the rows these names, in order.
inline RenameSettings withNames(const QStringList &names, Changes changes = {})
{
    changes["RenameMenuIDX"] = "24";
    RenameSettings settings = factorySettings(changes);
    settings.ImportFileListArray = names;
    return settings;
}

inline Changes copyingTo(const QString &folder)
{
    return {{"UseCopyFile", "True"}, {"DefaultTargetFolder", folder}};
}

inline Changes movingTo(const QString &folder)
{
    return {{"UseMoveFile", "True"}, {"DefaultTargetFolder", folder}};
}
