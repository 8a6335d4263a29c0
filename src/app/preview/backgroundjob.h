#pragma once

#include "report/reportprogress.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace cercles {

class JobProgress;

// One long job at a time on a worker thread, so that the window that started it keeps
// painting and can stop it: the preview's saves and prints, the search for the most holes.
// The work must own what it reads, as the window may show something else meanwhile, and it
// reaches the window only through finished().
class BackgroundJob : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Completed, Cancelled, Failed };

    // What becomes of work still running when the job is destroyed: the preview waits, so
    // that no half-written file is left; the search is only told to stop, so that closing its
    // window never blocks the user-interface thread, and ends on its own.
    enum class AtDestruction { Wait, LetItFinish };

    // Returns false when it stopped early. `stop` is set once the job is asked to stop; it
    // stays valid for as long as the work runs, even after the job is gone. Runs on the
    // worker thread; whatever it throws is caught there and reported as a failure.
    using Work = std::function<bool(const std::atomic<bool>& stop)>;
    // A job that is told of every page and may be cancelled by its progress window.
    using PagedWork = std::function<bool(const report::ReportProgress& progress)>;

    explicit BackgroundJob(AtDestruction atDestruction = AtDestruction::Wait,
                           QObject* parent = nullptr);
    ~BackgroundJob() override;

    bool running() const { return running_; }

    void start(Work work);
    // `progress` is told of every page and may cancel; it is destroyed once the work is over.
    void start(PagedWork work, std::unique_ptr<JobProgress> progress);
    // Asks the work to stop; finished() follows once it has.
    void stop() { *stop_ = true; }
    bool stopping() const { return *stop_; }

signals:
    // On the owner's thread, once the work is over; `error` is the French message of a
    // failure.
    void finished(cercles::BackgroundJob::Outcome outcome, const QString& error);

private:
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error;
    };

    void done();

    AtDestruction atDestruction_;
    QFutureWatcher<Result> watcher_;
    std::unique_ptr<JobProgress> progress_;
    // Shared with the work, which may outlive the job.
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    bool running_ = false;
};

} // namespace cercles
