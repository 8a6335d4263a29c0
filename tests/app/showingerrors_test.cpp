// The main window's handlers end every failure in the error box, whatever was thrown.

#include "support/fakedialogs.h"

#include "app/dialogs.h"
#include "engine/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace cercles {
namespace {

// One thrown value and the exact text the box must show for it. The name becomes part of the
// test's name, so it holds letters only.
struct Case {
    const char* name;
    std::function<void()> body;
    QString shown;
};

class ShowingErrors : public ::testing::TestWithParam<Case> {};

TEST_P(ShowingErrors, ShowsTheMessageOfWhatWasThrown)
{
    testing::FakeDialogs dialogs;
    showingErrors(dialogs, nullptr, GetParam().body);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], GetParam().shown);
    EXPECT_EQ(dialogs.errorTitles[0], QString::fromUtf8(kApplicationTitle));
}

// Messages without a final full stop gain one, as "Panne" becomes "Panne.". bad_alloc is also a
// std::exception, yet it must get its own text instead of what(). The thrown 42 is no exception
// class, so it stands for values that carry no message.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ShowingErrors,
    ::testing::Values(
        Case{"error", [] { throw Error("Accès refusé"); }, QStringLiteral("Accès refusé.")},
        Case{"badAlloc", [] { throw std::bad_alloc(); }, QStringLiteral("Mémoire insuffisante.")},
        Case{"runtimeError", [] { throw std::runtime_error("Panne"); }, QStringLiteral("Panne.")},
        Case{"integer", [] { throw 42; }, QStringLiteral("Erreur inattendue.")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ShowingErrorsQuietly, ShowsNothingWhenTheHandlerEnds)
{
    testing::FakeDialogs dialogs;
    bool ran = false;
    showingErrors(dialogs, nullptr, [&] { ran = true; });
    // An empty error list would also result if the body were never called, hence the flag.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.errors.empty());
}

} // namespace
} // namespace cercles
