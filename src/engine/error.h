#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cercles {

// The one error type of the engine. Its message is what the user reads in the error box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// The error box shows a message with a period added when its last character sorts after
// "." (a letter, a digit, an accented letter), and unchanged after a period, a closing
// parenthesis or a blank.
std::string withClosingPeriod(std::string_view message);

} // namespace cercles
