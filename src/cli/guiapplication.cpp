#include "guiapplication.h"

#include "engine/error.h"
#include "engine/messages.h"
#include "fileio/atomicfile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace cercles::cli {

namespace {

GuiApplicationScope* current = nullptr;

} // namespace

GuiApplicationScope::GuiApplicationScope()
{
    current = this;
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

namespace {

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
        throw Error(std::string(messages::kDrawingCannotStart) + " : " + describeFileError(error));
}

} // namespace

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
