#include "guiapplication.h"

#include "engine/error.h"
#include "fileio/atomicfile.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace cercles::cli {

namespace {

GuiApplicationScope* current = nullptr;

// Followed by the cause.
constexpr std::string_view kDrawingCannotStart =
    "Impossible de préparer le dessin du rapport et du gabarit";

// Qt ends the process when its platform plugin cannot be opened, which a process short of
// descriptors (ulimit -n) cannot do: the shortage is told as an error first.
void requireSpareDescriptors()
{
    constexpr int kNeeded = 2;
    int opened[kNeeded];
    int count = 0;
    int error = 0;
    for (; count < kNeeded; ++count) {
        opened[count] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (opened[count] < 0) {
            error = errno;
            break;
        }
    }
    for (int i = 0; i < count; ++i)
        ::close(opened[i]);
    if (count < kNeeded)
        throw Error(std::string(kDrawingCannotStart) + " : " + describeFileError(error));
}

// Qt's own notices (a plugin it could not open, a missing runtime folder) are not the user's
// business: the tool says what went wrong in its own words. Where Qt cannot go on (no
// platform plugin could be loaded, short of memory or descriptors), it would abort; the run
// ends instead as a failed run, its files not yet written left as they were.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return;
    // Nothing is left to tell a failed write with.
    if (::write(STDERR_FILENO, kDrawingCannotStart.data(), kDrawingCannotStart.size()) >= 0)
        (void)::write(STDERR_FILENO, ".\n", 2);
    ::_exit(1);
}

} // namespace

GuiApplicationScope::GuiApplicationScope()
{
    current = this;
    // Images are drawn and encoded with Qt too, with or without the application.
    qInstallMessageHandler(quietQtMessages);
}

GuiApplicationScope::~GuiApplicationScope()
{
    application_.reset();
    if (!runtimeFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeFolder_, ignored);
    }
    current = nullptr;
}

void GuiApplicationScope::start()
{
    if (application_ || QGuiApplication::instance())
        return;
    requireSpareDescriptors();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        std::string pattern =
            ((error ? std::filesystem::path("/tmp") : temporary) / "cercles-runtime-XXXXXX").string();
        // mkdtemp makes it 0700, as Qt wants a runtime folder.
        if (::mkdtemp(pattern.data())) {
            runtimeFolder_ = pattern;
            qputenv("XDG_RUNTIME_DIR", runtimeFolder_.c_str());
        }
    }
    static int argc = 1;
    static char name[] = "cercles-cli";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QGuiApplication>(argc, argv);
}

void needGuiApplication()
{
    if (current)
        current->start();
}

} // namespace cercles::cli
