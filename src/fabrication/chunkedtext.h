#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cercles {

// Where a writer's bytes go, a piece at a time.
using ByteWriter = std::function<void(std::string_view bytes)>;

// Text built a piece at a time and handed on whenever it holds a chunk's worth, so that a
// writer streams a file of any size through a small buffer.
class ChunkedText {
public:
    explicit ChunkedText(const ByteWriter& writer) : writer_(writer) { text_.reserve(kChunk); }
    ChunkedText(const ChunkedText&) = delete;
    ChunkedText& operator=(const ChunkedText&) = delete;

    // The text not yet handed on, to append to.
    std::string& text() { return text_; }
    // Hands the text on once it holds a chunk; call it between records.
    void spill()
    {
        if (text_.size() >= kChunk)
            finish();
    }
    // Hands on what is left.
    void finish()
    {
        if (!text_.empty())
            writer_(text_);
        text_.clear();
    }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 16;

    const ByteWriter& writer_;
    std::string text_;
};

// The whole of what `write` hands on, as one string.
inline std::string collectBytes(const std::function<void(const ByteWriter&)>& write)
{
    std::string bytes;
    write([&](std::string_view piece) { bytes += piece; });
    return bytes;
}

} // namespace cercles
