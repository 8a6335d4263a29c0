#pragma once

#include "engine/error.h"

namespace cercles {

// A write that failed once the file was open: its message is the window's own ("Erreur
// d'écriture dans le flux"), and the system's reason travels with it for the callers that
// name the file (the command-line tool).
class WriteFailure : public Error {
public:
    explicit WriteFailure(int errorNumber);

    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

} // namespace cercles
