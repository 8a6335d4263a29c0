/*
 * Keeps the size and names of each paper in switches that leave A4 as the fallback, and reads a
 * name back by comparing it with paperName, so the two directions agree.
 */
#include "paper.h"

namespace cercles::drilling {

PaperSize paperSize(Paper paper)
{
    switch (paper) {
    case Paper::A3:
        return {297.0, 420.0};
    case Paper::Letter:
        return {215.9, 279.4}; // 8.5 in by 11 in
    case Paper::A4:
        break;
    }
    return {210.0, 297.0};
}

std::string_view paperName(Paper paper)
{
    switch (paper) {
    case Paper::A3:
        return "A3";
    case Paper::Letter:
        return "Letter";
    case Paper::A4:
        break;
    }
    return "A4";
}

std::optional<Paper> paperFromName(std::string_view name)
{
    // A paper missing from this list is never recognised; the match is exact, so "a4" gives
    // nullopt.
    for (const Paper paper : {Paper::A4, Paper::A3, Paper::Letter})
        if (name == paperName(paper))
            return paper;
    return std::nullopt;
}

std::string_view paperTitle(Paper paper)
{
    return paper == Paper::Letter ? "Lettre US (Letter)" : paperName(paper);
}

} // namespace cercles::drilling
