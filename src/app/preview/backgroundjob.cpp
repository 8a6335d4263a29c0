/*
 * Runs one piece of work on a thread of Qt's pool and brings its outcome back to the owner's
 * thread through the future watcher, whose signal leads to done(). The paged start() wraps its
 * work into the plain one. The stop flag is shared by pointer.
 */
#include "backgroundjob.h"

#include "app/dialogs.h"

#include "engine/error.h"
#include "engine/errormessage.h"
#include "qtsupport/qtext.h"

#include <QtConcurrent/QtConcurrentRun>

#include <new>
#include <string_view>

namespace cercles {

namespace {

constexpr std::string_view kJobAlreadyRunning = "Un enregistrement ou une impression est déjà en cours";

} // namespace

BackgroundJob::BackgroundJob(AtDestruction atDestruction, QObject* parent)
    : QObject(parent), atDestruction_(atDestruction)
{
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, &BackgroundJob::done);
}

BackgroundJob::~BackgroundJob()
{
    *stop_ = true;
    if (atDestruction_ == AtDestruction::Wait)
        watcher_.waitForFinished();
}

void BackgroundJob::start(Work work)
{
    // running_ falls only in done(), so work that has returned but is not yet announced still
    // counts as running.
    if (running_)
        throw Error(std::string(kJobAlreadyRunning));
    running_ = true;
    // A fresh flag: work let go earlier keeps the one it was told to stop with.
    stop_ = std::make_shared<std::atomic<bool>>(false);
    watcher_.setFuture(QtConcurrent::run([work = std::move(work), stop = stop_]() -> Result {
        try {
            return {work(*stop) ? Outcome::Completed : Outcome::Cancelled, {}};
        } catch (...) {
            return {Outcome::Failed, QString::fromStdString(userMessage(std::current_exception()))};
        }
    }));
}

void BackgroundJob::start(PagedWork work, std::unique_ptr<JobProgress> progress)
{
    // Tested here too, before progress_ is replaced, since the running work still calls the window
    // held there.
    if (running_)
        throw Error(std::string(kJobAlreadyRunning));
    progress_ = std::move(progress);
    JobProgress* shown = progress_.get();
    start([work = std::move(work), shown](const std::atomic<bool>& stop) {
        const report::ReportProgress told = [shown, &stop](std::size_t done, std::size_t count) {
            // A page is reported even when stop is already set; either the window or the flag can
            // end the work.
            const bool goOn = !shown || shown->advance(done, count);
            return goOn && !stop;
        };
        return work(told);
    });
}

void BackgroundJob::done()
{
    const Result result = watcher_.result();
    progress_.reset();
    // Cleared before the signal, so that a slot may start the next job at once.
    running_ = false;
    emit finished(result.outcome, result.error);
}

} // namespace cercles
