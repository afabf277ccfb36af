#pragma once

#include "engine/HolderFinder.h"
#include "engine/JobProgress.h"
#include "engine/UndoJournal.h"
#include "naming/NameComposer.h"

enum class ReplaceAnswer { Replace, Skip, Stop };

/// Whoever a job turns to for decisions.
class JobSupervisor
{
public:
    virtual ~JobSupervisor() = default;

    /// Asked before each item.
    virtual bool mayGoOn() = 0;
    /// Asked when the new name \a name is held by a file that is not part of the job.
    virtual ReplaceAnswer askToReplace(const QString &name) = 0;
};

/// Renames, copies or moves the items of one order. It runs on the caller's thread and knows no window.
class RenameJob
{
public:
    /// \a journal is written as the job goes, and so is true wherever the job ends.
    RenameJob(const JobOrder &order, UndoJournal &journal, JobProgress &progress, JobSupervisor &supervisor);
    Q_DISABLE_COPY_MOVE(RenameJob)

    void run();

private:
    enum class Stage : quint8 { Pending, Waiting, Handled };

    void prepareJournal();
    void prepareWorkFolder();
    void sweepWorkFolder();
    void settle(int firstRow);
    void closeRing(std::span<const int> rows);
    void handle(int row);
    void handleTakenName(int row);
    void handleRandomName(int row);

    Outcome place(int row, bool replaceFile = false);
    void conclude(int row, Outcome outcome, int ringSize = 0);
    std::error_code stampDate(int row, const Place &target);
    void fail(int row, std::error_code reason);
    void record(int row, RowResult result);

    const Place &source(int row) const { return m_order.list.place(row); }
    std::vector<Place> placesOf(int row) const;

    const JobOrder &m_order;
    UndoJournal &m_journal;
    JobProgress &m_progress;
    JobSupervisor &m_supervisor;

    NameComposer m_composer;
    ItemMover m_mover;
    RenamePlan m_plan;
    HolderFinder m_holders;
    std::vector<Stage> m_stages;
    std::vector<int> m_waiting; ///< rows of which each wants the name that the next one's item has
    Path m_stagingFolder;       ///< the job's own folder in the work folder, if that is on the default folder's disk
    timespec m_jobTime = {};
    bool m_stopped = false;
};
