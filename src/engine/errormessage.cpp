/*
 * Turns a caught exception into text for the user by rethrowing it and letting the order of the
 * handlers choose the wording.
 */
#include "errormessage.h"

#include "error.h"
#include "messages.h"

#include <new>

namespace cercles {

std::string userMessage(std::exception_ptr error)
{
    // Building the message may itself fail when memory is short; the fixed texts then stand
    // in for it.
    try {
        if (!error)
            return std::string(messages::kUnexpectedError);
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base, whose handler would otherwise show the what()
        // text.
        return std::string(messages::kOutOfMemory);
    } catch (const std::exception& exception) {
        // An exception thrown inside a handler skips the sibling handlers, so copying the text
        // needs its own try.
        try {
            const std::string_view text = exception.what();
            return text.empty() ? std::string(messages::kUnexpectedError)
                                : withClosingPeriod(text);
        } catch (const std::bad_alloc&) {
            return std::string(messages::kOutOfMemory);
        }
    } catch (...) {
        return std::string(messages::kUnexpectedError);
    }
}

std::string stoppedRunText(std::exception_ptr error)
{
    try {
        // Here error must not be null; only userMessage accepts a null one.
        std::rethrow_exception(error);
    } catch (const Error& stopped) {
        return stopped.what();
    } catch (...) {
        return userMessage(std::current_exception());
    }
}

} // namespace cercles
