// One QApplication for every test of a program that shows widgets, on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.
#include "scratchsettings.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class WidgetsApplication final : public testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc_, argv_);
        cercles::testing::useScratchSettings();
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "cercles-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new WidgetsApplication);

} // namespace
