/*
 * Computes a concentric layout with a bare loop and writes it through stdio as two text tables,
 * one line per ring and one per hole, returning the number of holes. The scratch folder gives such
 * files a place that lasts as long as the object.
 */
#include "plaintables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace cercles::bench {

std::int64_t writePlainTables(const std::string& ringsPath, const std::string& coordinatesPath)
{
    std::FILE* rings = std::fopen(ringsPath.c_str(), "wb");
    std::FILE* coordinates = std::fopen(coordinatesPath.c_str(), "wb");
    if (!rings || !coordinates)
        throw std::runtime_error("cannot open the plain loop's files");
    const long double D = 2006, d = 2, e = 0;
    const long double pi = 3.14159265358979323846264338327950288L;
    std::fputs("           C      Diam.   Nbr   Angle\r\nCercle 0         0       1      0 \r\n",
               rings);
    std::fputs("C     N        X            Y\r\n", coordinates);
    char line[128];
    // s is the diameter of the circle through the ring's hole centres, L the diameter over the
    // ring's outer edge. With these values s runs 4, 8, 12 and L 6, 10, 14, so the loop ends after
    // ring 500, where L reaches 2002.
    long double s = d;
    long double L = 2 * e + d;
    // Starts at 1 for the centre hole, already written as Cercle 0.
    std::int64_t total = 1;
    for (int i = 1; D - 2 * d > L; ++i) {
        s = i == 1 ? 2 * e + s + d : 2 * e + s + 2 * d;
        const long double c = pi * s;
        // Subtracting a half makes the rounding act as a floor: ring 1 has c = 12.57, 6.28 - 0.5 =
        // 5.78, so 6 holes. The check below takes one off if rounding still went over the
        // circumference.
        long n = std::lrint(c / (d + e) - 0.5L);
        if (n * d + n * e > c)
            --n;
        const long double a = 360.0L / n;
        L = 2 * e + s + d;
        total += n;
        for (long k = 1; k <= n; ++k) {
            const long double theta = (k - 1) * a * pi / 180;
            const long double x = cosl(theta) * s / 2;
            const long double y = sinl(theta) * s / 2;
            const int size = std::snprintf(line, sizeof line, "%d     %ld     %.2Lf      %.2Lf\r\n",
                                           i, k, x, y);
            std::fwrite(line, 1, static_cast<std::size_t>(size), coordinates);
        }
        const int size = std::snprintf(line, sizeof line, "Cercle %d   %.2Lf   %ld   %.2Lf\xB0\r\n",
                                       i, s, n, a);
        std::fwrite(line, 1, static_cast<std::size_t>(size), rings);
    }
    std::fprintf(rings, "Total= %lld\r\n", static_cast<long long>(total));
    // The result is kept so that the second file is closed even when the first fails. Closing
    // flushes the buffers, so a late write error shows here.
    const bool failed = std::fclose(rings) != 0;
    if (std::fclose(coordinates) != 0 || failed)
        throw std::runtime_error("cannot write the plain loop's files");
    return total;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "cercles-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern then holds the folder's real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace cercles::bench
