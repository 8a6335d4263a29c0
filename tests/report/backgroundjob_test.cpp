// The preview's background job reports whatever its work throws as a failure with the
// user's message, on the preview's thread.

#include "app/dialogs.h"
#include "app/preview/backgroundjob.h"

#include "engine/error.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

namespace cercles {
namespace {

// One way for the work to end. The finished signal must carry exactly `outcome` and `error`.
struct Case {
    const char* name;
    BackgroundJob::PagedWork work;
    BackgroundJob::Outcome outcome;
    QString error;
};

class BackgroundJobEnd : public ::testing::TestWithParam<Case> {};

TEST_P(BackgroundJobEnd, ReportsHowTheWorkEnded)
{
    BackgroundJob job;
    // Empty until the signal arrives, so it is both what the wait looks at and the record of the
    // two arguments.
    std::optional<std::pair<BackgroundJob::Outcome, QString>> ended;
    // No receiver object is given, so the lambda runs at once on whichever thread emits the
    // signal.
    QObject::connect(&job, &BackgroundJob::finished,
                     [&](BackgroundJob::Outcome outcome, const QString& error) {
                         ended.emplace(outcome, error);
                     });
    // The progress window may be null here because none of the works touches its argument.
    job.start(GetParam().work, std::unique_ptr<JobProgress>());
    // qWaitFor keeps the event loop running, so a result queued to this thread can be delivered
    // while the test waits. It has to be an ASSERT: the lines below read `ended`, which stays
    // empty after a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 30000));
    EXPECT_EQ(ended->first, GetParam().outcome);
    EXPECT_EQ(ended->second, GetParam().error);
    EXPECT_FALSE(job.running());
}

// Returning false counts as a cancellation, not a failure. A message gains its full stop on the
// way, so "Panne" is reported as "Panne."; bad_alloc and a thrown integer have no message of their
// own for the user and get fixed texts.
INSTANTIATE_TEST_SUITE_P(
    EveryEnd, BackgroundJobEnd,
    ::testing::Values(
        Case{"completed", [](const report::ReportProgress&) { return true; },
             BackgroundJob::Outcome::Completed, {}},
        Case{"cancelled", [](const report::ReportProgress&) { return false; },
             BackgroundJob::Outcome::Cancelled, {}},
        Case{"error", [](const report::ReportProgress&) -> bool { throw Error("Accès refusé"); },
             BackgroundJob::Outcome::Failed, QStringLiteral("Accès refusé.")},
        Case{"badAlloc",
             [](const report::ReportProgress&) -> bool { throw std::bad_alloc(); },
             BackgroundJob::Outcome::Failed, QStringLiteral("Mémoire insuffisante.")},
        Case{"runtimeError",
             [](const report::ReportProgress&) -> bool { throw std::runtime_error("Panne"); },
             BackgroundJob::Outcome::Failed, QStringLiteral("Panne.")},
        Case{"integer", [](const report::ReportProgress&) -> bool { throw 42; },
             BackgroundJob::Outcome::Failed, QStringLiteral("Erreur inattendue.")}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace cercles
