#pragma once

#include "engine/RenameJob.h"

#include <QThread>
#include <QTimer>

#include <memory>

/// The questions that a job puts to the user. They are called on the thread that started the job.
class JobQuestions
{
public:
    virtual ~JobQuestions() = default;

    virtual bool askToContinue() = 0;
    virtual ReplaceAnswer askToReplace(const QString &name) = 0;
};

/// The worker thread of jobs and undos, one at a time. Everything public, signals included, belongs to the thread
/// that owns this object.
class RenameButtonClass : public QThread, private JobSupervisor
{
    Q_OBJECT

public:
    explicit RenameButtonClass(JobQuestions &questions, QObject *parent = nullptr);
    ~RenameButtonClass() override;

    /// \a journal is the worker's until ended() is emitted.
    void startJob(JobOrder order, std::shared_ptr<UndoJournal> journal);
    void startUndo(std::shared_ptr<const UndoJournal> journal);

    /// Makes a job ask, before its next item, whether to go on.
    void requestStop() { StopRenaming = true; }
    /// Makes a job end after its current item without asking. An undo always runs to its end.
    void requestEnd() { m_endRequested = true; }

signals:
    /// Emitted about 30 times a second, before each question, and before ended().
    void progressed(const ProgressBatch &batch);
    /// \a failure is empty unless something unforeseen cut the work short.
    void ended(const QString &failure);

protected:
    void run() override;

private:
    void begin(std::function<void()> work);
    void publishProgress();
    template <typename Answer, typename Question>
    Answer askOwner(Answer whenEnding, Question question);

    bool mayGoOn() override;
    ReplaceAnswer askToReplace(const QString &name) override;

    JobQuestions &m_questions;
    JobProgress m_progress;
    QTimer m_progressTimer;
    std::function<void()> m_work;
    QString m_failure;
    std::atomic<bool> StopRenaming = false;
    std::atomic<bool> m_endRequested = false;
};
