#include "backgroundjob.h"

#include "app/dialogs.h"

#include "engine/error.h"
#include "engine/errormessage.h"
#include "engine/messages.h"
#include "qtsupport/qtext.h"

#include <QtConcurrent/QtConcurrentRun>

#include <new>

namespace cercles {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent)
{
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, &BackgroundJob::done);
}

BackgroundJob::~BackgroundJob()
{
    stop_ = true;
    watcher_.waitForFinished();
}

void BackgroundJob::start(Work work, std::unique_ptr<JobProgress> progress)
{
    if (running_)
        throw Error(std::string(messages::kJobAlreadyRunning));
    running_ = true;
    stop_ = false;
    progress_ = std::move(progress);
    JobProgress* shown = progress_.get();
    std::atomic<bool>* stop = &stop_;
    watcher_.setFuture(QtConcurrent::run([work = std::move(work), shown, stop]() -> Result {
        const report::ReportProgress told = [shown, stop](std::size_t done,
                                                              std::size_t count) {
            const bool goOn = !shown || shown->advance(done, count);
            return goOn && !*stop;
        };
        try {
            return {work(told) ? Outcome::Completed : Outcome::Cancelled, {}};
        } catch (...) {
            return {Outcome::Failed, QString::fromStdString(userMessage(std::current_exception()))};
        }
    }));
}

void BackgroundJob::done()
{
    const Result result = watcher_.result();
    progress_.reset();
    running_ = false;
    emit finished(result.outcome, result.error);
}

} // namespace cercles
