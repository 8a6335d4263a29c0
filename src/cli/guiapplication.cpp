#include "guiapplication.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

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

void GuiApplicationScope::start()
{
    if (application_ || QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        std::string pattern =
            ((error ? std::filesystem::path("/tmp") : temporary) / "cercles-cli-XXXXXX").string();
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
