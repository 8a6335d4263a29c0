#pragma once

#include <QGuiApplication>

#include <memory>
#include <string>

namespace cercles::cli {

// The QGuiApplication that fonts and PDF drawing need, for the whole of a run: started the
// first time a report or a template asks for it, and ended with the scope. It always runs on
// the offscreen platform, whatever QT_QPA_PLATFORM says, since the tool shows nothing; and
// where XDG_RUNTIME_DIR is unset it gets a private runtime folder in the system's temporary
// folder, removed with the scope, instead of Qt's notice on standard error. Qt's other
// notices are not shown, and where Qt would abort the run ends as a failed run (status 1).
class GuiApplicationScope {
public:
    GuiApplicationScope();
    GuiApplicationScope(const GuiApplicationScope&) = delete;
    GuiApplicationScope& operator=(const GuiApplicationScope&) = delete;
    ~GuiApplicationScope();

private:
    friend void needGuiApplication();
    void start();

    std::unique_ptr<QGuiApplication> application_;
    std::string runtimeFolder_;
};

// Starts the scope's application if it is not running yet; the scope must be alive.
void needGuiApplication();

} // namespace cercles::cli
