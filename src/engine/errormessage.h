#pragma once

#include <exception>
#include <string>

namespace cercles {

// What the user reads for any exception, wherever it is caught: an Error's own text (and
// any other standard exception's) with the error box's closing period, the out-of-memory
// text for a failed allocation, and one fixed text for anything else.
std::string userMessage(std::exception_ptr error);

// The words a run's own error leaves inside the exports' "Rien n'est exporté : le dernier
// calcul s'est arrêté sur l'erreur « … »": an Error's text as it is, anything else as
// userMessage says it.
std::string stoppedRunText(std::exception_ptr error);

} // namespace cercles
