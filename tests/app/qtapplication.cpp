/*
 * Keeps a single QApplication alive from before the first test until after the last.
 */
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One application object for every test of the window.
class QtApplication final : public testing::Environment {
public:
    void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

private:
    // QApplication keeps references to these arguments, so they are declared before application_
    // and outlive it.
    int argc_ = 1;
    char name_[16] = "app_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace
