#pragma once

// A scratch folder of each test's own, made empty before the test and removed after it.
// Plain C++ and GoogleTest only, so that the engine-only builds take it too.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace cercles::testing {

class ScratchFolderTest : public ::testing::Test {
protected:
    // The folder is `prefix` followed by the process id and the test's name, in the system's
    // temporary folder: tests running side by side never share one.
    explicit ScratchFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 (prefix_ + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    void TearDown() override
    {
        // A test may have taken away its own right to write in the folder.
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    std::string path(std::string_view name) const { return (folder / name).string(); }

    std::filesystem::path folder;

private:
    std::string prefix_;
};

} // namespace cercles::testing
