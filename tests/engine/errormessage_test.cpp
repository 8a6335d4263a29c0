/*
 * Checks how a caught exception of whatever type becomes French text for the user. There are two
 * ways out: userMessage gives the complete sentence for the message box, and stoppedRunText gives
 * the wording to embed in an exported report. They differ for an Error, which the second leaves
 * without an added period.
 */
#include "engine/error.h"
#include "engine/errormessage.h"
#include "engine/messages.h"

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace cercles {
namespace {

// The name serves as the test's suffix, so it must be unique and limited to letters, digits and
// underscores.
struct Case {
    const char* name;
    std::exception_ptr error;
    std::string message;
};

// A type outside the std::exception hierarchy, which has no what() to read.
struct NotAnException {};

class UserMessage : public ::testing::TestWithParam<Case> {};

TEST_P(UserMessage, SaysWhatTheUserReads)
{
    EXPECT_EQ(userMessage(GetParam().error), GetParam().message);
}

// A closing period is added unless the text already ends in a period or parenthesis.
// std::bad_array_new_length derives from std::bad_alloc and so shares its message. An empty what()
// falls back to the general message, as a lone period would tell the user nothing. The null
// pointer needs its own answer, because rethrowing it is undefined.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, UserMessage,
    ::testing::Values(
        Case{"error", std::make_exception_ptr(Error("Accès refusé")), "Accès refusé."},
        Case{"errorEndingInPeriod", std::make_exception_ptr(Error("Fin.")), "Fin."},
        Case{"errorEndingInParenthesis",
             std::make_exception_ptr(Error("Rapport endommagé (ligne trop longue)")),
             "Rapport endommagé (ligne trop longue)"},
        Case{"badAlloc", std::make_exception_ptr(std::bad_alloc()),
             std::string(messages::kOutOfMemory)},
        Case{"badArrayLength", std::make_exception_ptr(std::bad_array_new_length()),
             std::string(messages::kOutOfMemory)},
        Case{"runtimeError", std::make_exception_ptr(std::runtime_error("vector too long")),
             "vector too long."},
        Case{"emptyWhat", std::make_exception_ptr(std::runtime_error("")),
             std::string(messages::kUnexpectedError)},
        Case{"integer", std::make_exception_ptr(42), std::string(messages::kUnexpectedError)},
        Case{"otherType", std::make_exception_ptr(NotAnException{}),
             std::string(messages::kUnexpectedError)},
        Case{"none", std::exception_ptr(), std::string(messages::kUnexpectedError)}),
    [](const auto& test) { return std::string(test.param.name); });

// Inside the exports' sentence an Error keeps its own words; anything else reads as the box
// would say it, never as a library's "std::bad_alloc".
TEST(StoppedRunText, KeepsAnErrorsWordsAndFunnelsTheRest)
{
    EXPECT_EQ(stoppedRunText(std::make_exception_ptr(Error("Accès refusé"))), "Accès refusé");
    EXPECT_EQ(stoppedRunText(std::make_exception_ptr(std::bad_alloc())),
              std::string(messages::kOutOfMemory));
    // This text gains a period just as in userMessage, unlike the Error above.
    EXPECT_EQ(stoppedRunText(std::make_exception_ptr(std::runtime_error("vector too long"))),
              "vector too long.");
    EXPECT_EQ(stoppedRunText(std::make_exception_ptr(NotAnException{})),
              std::string(messages::kUnexpectedError));
}

} // namespace
} // namespace cercles
