#include "liveview/figure.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Room for "1023.9 KiB" and the like.
struct Amount {
    char text[24];
};

// Bytes below 1 KiB as they are; from there on in the largest binary unit
// that leaves at least 1 once rounded to one decimal, so that 1048575 bytes
// read "1.0 MiB", not "1024.0 KiB".
Amount BinaryAmount(double bytes)
{
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    constexpr int LastUnit = sizeof units / sizeof units[0] - 1;
    Amount amount;
    if (bytes < 1023.5) {
        std::snprintf(amount.text, sizeof amount.text, "%.0f B", bytes);
        return amount;
    }
    int unit = 0;
    for (bytes /= 1024; bytes >= 1023.95 && unit < LastUnit; bytes /= 1024)
        ++unit;
    std::snprintf(amount.text, sizeof amount.text, "%.1f %s", bytes, units[unit]);
    return amount;
}

// The time left in whole seconds, rounded up so that "0 s left" never shows
// while bytes are left: "59 s left", "1 min 0 s left", "2 h 5 min left".
void WriteTimeLeft(char* text, std::size_t room, double seconds)
{
    // Rounded up by hand: the C library's ceil would bring the whole maths
    // library in, whose loading costs more than a small file's run.
    constexpr double LongestShown = 1e15;
    double shown = seconds < LongestShown ? seconds : LongestShown;
    auto whole = static_cast<std::int64_t>(shown);
    if (static_cast<double>(whole) < shown)
        ++whole;
    if (whole < 60)
        std::snprintf(text, room, ", %" PRId64 " s left", whole);
    else if (whole < 3600)
        std::snprintf(text, room, ", %" PRId64 " min %" PRId64 " s left", whole / 60, whole % 60);
    else
        std::snprintf(text, room, ", %" PRId64 " h %" PRId64 " min left", whole / 3600, whole % 3600 / 60);
}

} // namespace

ProgressLine DescribeProgress(std::int64_t bytesCounted, std::int64_t size, double seconds)
{
    ProgressLine line;
    double counted = static_cast<double>(bytesCounted);
    double rate = seconds > 0 ? counted / seconds : 0;
    if (size <= 0) {
        std::snprintf(line.text, sizeof line.text, "Counted %s at %s/s", BinaryAmount(counted).text,
                      BinaryAmount(rate).text);
        return line;
    }
    // A file that grew while it is read is never past 100 %.
    double whole = static_cast<double>(size);
    int share = bytesCounted >= size ? 100 : static_cast<int>(counted * 100 / whole);
    int length = std::snprintf(line.text, sizeof line.text, "Counted %s of %s (%d %%) at %s/s",
                               BinaryAmount(counted).text, BinaryAmount(whole).text, share, BinaryAmount(rate).text);
    if (rate > 0 && bytesCounted < size && length > 0 && static_cast<std::size_t>(length) < sizeof line.text)
        WriteTimeLeft(line.text + length, sizeof line.text - static_cast<std::size_t>(length),
                      (whole - counted) / rate);
    return line;
}
