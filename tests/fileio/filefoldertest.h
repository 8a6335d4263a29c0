#pragma once

// What the file writer's tests share: a scratch folder whose entries they count, a file's
// bytes, and the message of the error an action raises.

#include "engine/error.h"

#include "support/readfile.h"
#include "support/scratchfolder.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace cercles::testing {

class FileFolderTest : public ScratchFolderTest {
protected:
    using ScratchFolderTest::ScratchFolderTest;

    std::size_t entries() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};


inline std::string errorOf(auto&& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace cercles::testing
