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

// A long save or print run on a worker thread, one at a time, so that the preview keeps
// painting and can be cancelled. The work must own what it reads (a copy of the report), as
// the preview may show another report meanwhile.
class BackgroundJob : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Completed, Cancelled, Failed };

    // Returns false when stopped by `progress`. Runs on the worker thread; whatever it throws
    // is caught there and reported as a failure.
    using Work = std::function<bool(const report::ReportProgress& progress)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    // Stops the work at its next page and waits for it.
    ~BackgroundJob() override;

    bool running() const { return running_; }

    // `progress` is told of every page and may cancel; it is destroyed once the work is over.
    void start(Work work, std::unique_ptr<JobProgress> progress);
    // Asks the work to stop after its current page; finished() follows.
    void stop() { stop_ = true; }
    bool stopping() const { return stop_; }

signals:
    // On the preview's thread, once the work is over; `error` is the French message of a
    // failure.
    void finished(cercles::BackgroundJob::Outcome outcome, const QString& error);

private:
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error;
    };

    void done();

    QFutureWatcher<Result> watcher_;
    std::unique_ptr<JobProgress> progress_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
};

} // namespace cercles
