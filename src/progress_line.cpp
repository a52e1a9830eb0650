/*
 * Turns the bytes counted, the size and the seconds run into one line of text. DescribeProgress
 * takes the average rate over the whole run, writes each amount through BinaryAmount, and adds the
 * part from WriteTimeLeft only while a known size is not yet reached. Nothing is kept between
 * calls.
 */
#include "progress_line.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Room for "1023.9 KiB" and the like.
struct Amount {
    char text[24];
};

// Bytes below 1 KiB as they are; from there on in the largest binary unit
// that leaves at least 1, to one decimal.
Amount BinaryAmount(double bytes)
{
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    Amount amount;
    if (bytes < 1024) {
        std::snprintf(amount.text, sizeof amount.text, "%.0f B", bytes);
        return amount;
    }
    int unit = 0;
    // 3355443 bytes become 3276.8, then 3.2 with unit at MiB, where the loop stops. The test on
    // unit keeps the index inside units.
    for (bytes /= 1024; bytes >= 1024 && unit + 1 < static_cast<int>(sizeof units / sizeof units[0]); bytes /= 1024)
        ++unit;
    std::snprintf(amount.text, sizeof amount.text, "%.1f %s", bytes, units[unit]);
    return amount;
}

// "6 s left", or "12 min left" from 100 s on.
void WriteTimeLeft(char* text, std::size_t room, double seconds)
{
    if (seconds < 100)
        std::snprintf(text, room, ", %.0f s left", seconds);
    else
        std::snprintf(text, room, ", %.0f min left", seconds / 60);
}

} // namespace

ProgressLine DescribeProgress(std::int64_t bytesCounted, std::int64_t size, double seconds)
{
    ProgressLine line;
    double counted = static_cast<double>(bytesCounted);
    double rate = seconds > 0 ? counted / seconds : 0;
    int length;
    if (size > 0) {
        double whole = static_cast<double>(size);
        // The cast drops the fraction, so 99.9 still shows as 99; a count past the size stays at
        // 100.
        int share = static_cast<int>(counted >= whole ? 100 : counted * 100 / whole);
        length = std::snprintf(line.text, sizeof line.text, "Counted %s of %s (%d %%) at %s/s",
                               BinaryAmount(counted).text, BinaryAmount(whole).text, share, BinaryAmount(rate).text);
        // The division needs a rate above 0, and the text goes on where the first part ended.
        if (rate > 0 && counted < whole && length > 0)
            WriteTimeLeft(line.text + length, sizeof line.text - static_cast<std::size_t>(length),
                          (whole - counted) / rate);
    } else {
        std::snprintf(line.text, sizeof line.text, "Counted %s at %s/s", BinaryAmount(counted).text,
                      BinaryAmount(rate).text);
    }
    return line;
}
