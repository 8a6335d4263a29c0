#include "engine/linestore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cercles::LineStore;

// Lines of every length up to a few times the block size, so that lines end exactly at,
// just before and just after block boundaries, and some need a block of their own.
std::vector<std::string> awkwardLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 4000; ++i)
        lines.push_back(std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)));
    lines.push_back("");
    lines.push_back(std::string(65536, 'x')); // exactly one block
    lines.push_back("");
    lines.push_back(std::string(200000, 'y')); // longer than a block
    lines.push_back("after");
    for (int i = 0; i < 3000; ++i)
        lines.push_back(std::to_string(i) + "     " + std::to_string(-i * 13) + "      " +
                        std::to_string(i % 180));
    return lines;
}

TEST(LineStore, KeepsEveryLineExactly)
{
    const std::vector<std::string> lines = awkwardLines();
    LineStore store;
    for (const std::string& line : lines)
        store.appendLine(line);
    ASSERT_EQ(store.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(store.line(i), lines[i]) << "line " << i;
    EXPECT_EQ(store.lines(), lines);

    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\r\n";
    EXPECT_EQ(store.joined("\r\n"), joined);
}

TEST(LineStore, ClearEmptiesAndCanBeRefilled)
{
    LineStore store;
    store.appendLine("one");
    store.appendLine("two");
    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.joined(), "");
    store.appendLine("three");
    EXPECT_EQ(store.lines(), std::vector<std::string>{"three"});
}

TEST(LineStore, EmptyLinesOnly)
{
    LineStore store;
    for (int i = 0; i < 70000; ++i)
        store.appendLine("");
    EXPECT_EQ(store.size(), 70000u);
    EXPECT_EQ(store.line(69999), "");
    EXPECT_EQ(store.joined().size(), 70000u);
}

} // namespace
