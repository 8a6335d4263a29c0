/*
 * Writes a recorded canvas call as one line of text, a word for its kind followed by its
 * arguments, with no line break at the end.
 */
#include "recordingcanvas.h"

#include "numbertext.h"

#include <cstdio>

namespace cercles {

std::string traceLine(const CanvasCall& call)
{
    std::string line;
    // Puts the space before each number, so the line has no trailing blank.
    const auto numbers = [&line](std::initializer_list<std::int32_t> values) {
        for (const std::int32_t v : values) {
            line += ' ';
            appendInteger(line, v);
        }
    };
    switch (call.kind) {
    case CanvasCall::Kind::Repaint:
        line = "repaint";
        break;
    case CanvasCall::Kind::Brush: {
        // Eight hexadecimal digits and the terminating null; the cast to unsigned prints the
        // colour's bits even when `a` is negative.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(call.a));
        line = "brush ";
        line += hex;
        break;
    }
    case CanvasCall::Kind::Ellipse:
        line = "ellipse";
        numbers({call.a, call.b, call.c, call.d});
        break;
    case CanvasCall::Kind::MoveTo:
        line = "moveto";
        numbers({call.a, call.b});
        break;
    case CanvasCall::Kind::LineTo:
        line = "lineto";
        numbers({call.a, call.b});
        break;
    }
    return line;
}

} // namespace cercles
