#pragma once

// The file to count, as the platform reads it: in turn, or at any offset
// from several threads at once.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
struct InputFile {
    void* handle;
    bool owned;
    // Where reading began: standard input may stand anywhere in its file.
    std::int64_t start;
};
#else
struct InputFile {
    int descriptor;
    bool owned;
    // Where reading began: standard input may stand anywhere in its file.
    std::int64_t start;
};
#endif

// Opens the file at path for reading: false when it cannot be opened, or is
// a directory.
bool OpenInputFile(const char* path, InputFile& file);
// Standard input, as it stands: it is read from where it stands, and is
// left open.
void OpenStandardInput(InputFile& file);
void CloseInputFile(InputFile& file);
// The size of a regular file on a disk, from where reading began; -1 for
// anything else (a pipe, a device). Files whose size the system does not
// know, as under /proc, say 0.
std::int64_t RegularFileSize(const InputFile& file);
// Reads up to length bytes from offset, counted from where reading began,
// or, where offset is negative, from where the last such read ended. Returns how many it read, 0 at the end of
// the file, or -1 when the read fails.
long ReadInputFile(const InputFile& file, unsigned char* buffer, std::size_t length, std::int64_t offset);
// How many CPUs this process may run on.
int UsableCpuCount();
