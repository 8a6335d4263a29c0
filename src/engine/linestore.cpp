/*
 * Packs lines of text end to end into blocks and finds them again by index. appendLine fills the
 * last block and opens another when needed; line asks blockOf for the block and takes the next
 * line's start as the end, so no length is stored. The views it returns point into the blocks and
 * do not survive clear.
 */
#include "linestore.h"

#include <algorithm>
#include <cstring>

namespace cercles {

void LineStore::clear()
{
    blocks_.clear();
    starts_.clear();
}

void LineStore::appendLine(std::string_view line)
{
    // A line's start offset must fit 16 bits.
    if (blocks_.empty() || blocks_.back().used > 0xFFFF ||
        blocks_.back().capacity - blocks_.back().used < line.size()) {
        // A line longer than a block gets a block of its own, starting at offset 0.
        const std::size_t capacity = std::max(kBlockBytes, line.size());
        // The block's first line is the one about to be appended, whose index is the present count
        // of starts.
        blocks_.push_back({std::make_unique<char[]>(capacity), capacity, 0, starts_.size()});
    }
    Block& block = blocks_.back();
    starts_.push_back(static_cast<std::uint16_t>(block.used));
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!line.empty())
        std::memcpy(block.data.get() + block.used, line.data(), line.size());
    block.used += line.size();
}

std::size_t LineStore::blockOf(std::size_t index) const
{
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), index,
        [](std::size_t i, const Block& block) { return i < block.firstLine; });
    return static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

std::string_view LineStore::line(std::size_t index) const
{
    const std::size_t b = blockOf(index);
    const Block& block = blocks_[b];
    // Starts count from their own block, so a next line in another block cannot give this one's
    // end.
    const bool lastInBlock =
        index + 1 == starts_.size() || (b + 1 < blocks_.size() && blocks_[b + 1].firstLine == index + 1);
    const std::size_t begin = starts_[index];
    // A line that fills a whole oversized block starts at 0 and ends at `used`.
    const std::size_t end = lastInBlock ? block.used : starts_[index + 1];
    return {block.data.get() + begin, end - begin};
}

std::string LineStore::joined(std::string_view ending) const
{
    std::size_t total = starts_.size() * ending.size();
    for (const Block& block : blocks_)
        total += block.used;
    std::string text;
    text.reserve(total);
    for (std::size_t i = 0; i < size(); ++i) {
        text += line(i);
        text += ending;
    }
    return text;
}

std::vector<std::string> LineStore::lines() const
{
    std::vector<std::string> result;
    result.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        result.emplace_back(line(i));
    return result;
}

std::size_t LineStore::memoryBytes() const
{
    std::size_t bytes = starts_.capacity() * sizeof(std::uint16_t) +
                        blocks_.capacity() * sizeof(Block);
    for (const Block& block : blocks_)
        bytes += block.capacity;
    return bytes;
}

} // namespace cercles
