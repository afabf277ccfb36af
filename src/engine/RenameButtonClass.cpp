/*
 * Runs one job or undo at a time on a worker thread. begin() resets the flags and starts the
 * thread, run() does the work, and the handler of finished() reports the end. A timer on the
 * owner's thread fetches the progress, while a question blocks the worker until that thread has
 * answered.
 */
#include "engine/RenameButtonClass.h"

#include "engine/UndoJob.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

RenameButtonClass::RenameButtonClass(JobQuestions &questions, QObject *parent)
    : QThread(parent)
    , m_questions(questions)
{
    m_progressTimer.setInterval(33ms);
    connect(&m_progressTimer, &QTimer::timeout, this, &RenameButtonClass::publishProgress);
    connect(this, &QThread::finished, this, [this] {
        // finished() is emitted before the thread has quite ended; after wait(), a slot of ended()
        // can start the next job.
        wait();
        m_progressTimer.stop();
        publishProgress();
        emit ended(std::exchange(m_failure, {}));
    });
}

// Removing the posted call wakes a worker blocked in askOwner(), which then returns whenEnding. A
// question may be posted just after one removal, hence the loop.
RenameButtonClass::~RenameButtonClass()
{
    requestEnd();
    // The job may be waiting for the answer to a question that nobody will put any more.
    while (!wait(QDeadlineTimer(10ms)))
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void RenameButtonClass::startJob(JobOrder order, std::shared_ptr<UndoJournal> journal)
{
    begin([this, order = std::move(order), journal = std::move(journal)] {
        RenameJob(order, *journal, m_progress, *this).run();
    });
}

void RenameButtonClass::startUndo(std::shared_ptr<const UndoJournal> journal)
{
    begin([this, journal = std::move(journal)] { UndoJob(*journal, m_progress).run(); });
}

void RenameButtonClass::begin(std::function<void()> work)
{
    Q_ASSERT(!isRunning());
    StopRenaming = false;
    m_endRequested = false;
    m_work = std::move(work);
    m_progress.enter(0, JobPhase::Reading);
    publishProgress();
    m_progressTimer.start();
    start();
}

void RenameButtonClass::run()
{
    try {
        std::exchange(m_work, {})();
    } catch (const std::exception &failure) {
        m_failure = QString::fromLocal8Bit(failure.what());
    }
}

void RenameButtonClass::publishProgress()
{
    emit progressed(m_progress.take());
}

template <typename Answer, typename Question>
Answer RenameButtonClass::askOwner(Answer whenEnding, Question question)
{
    Answer answer = whenEnding;
    const auto ask = [&] {
        publishProgress();
        if (!m_endRequested)
            answer = question();
    };
    QMetaObject::invokeMethod(this, ask, Qt::BlockingQueuedConnection);
    // The end may have been requested while the question was open, and its answer then no longer
    // counts.
    return m_endRequested ? whenEnding : answer;
}

bool RenameButtonClass::mayGoOn()
{
    if (!StopRenaming)
        return !m_endRequested;
    const bool goOn = askOwner(false, [this] { return m_questions.askToContinue(); });
    // Cleared only after the answer, so that stop requests made meanwhile don't ask again.
    StopRenaming = false;
    return goOn;
}

ReplaceAnswer RenameButtonClass::askToReplace(const QString &name)
{
    return askOwner(ReplaceAnswer::Stop, [&] { return m_questions.askToReplace(name); });
}
