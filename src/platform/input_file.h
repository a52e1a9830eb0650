#pragma once

// The file to count, as the platform reads it: in turn, or at any offset
// from several threads at once.

#include <cstddef>
#include <cstdint>

struct InputFile {
    // A descriptor or a handle.
    std::intptr_t handle;
    bool owned;
    // Where reading began: standard input may stand anywhere in its file.
    std::int64_t start;
};

// What ReadInputFile returns when the read fails, and when the file cannot
// be read by position at all (a pipe, or a file system that refuses it),
// though it may be read in turn.
constexpr long ReadFailed = -1;
constexpr long ReadNotByPosition = -2;

// Opens the file at path, a UTF-8 name, for reading: false when it cannot be
// opened, or is a directory.
bool OpenInputFile(const char* path, InputFile& file);
// Standard input, as it stands: it is read from where it stands, and is
// left open. False when it is closed, or is a directory.
bool OpenStandardInput(InputFile& file);
// The same file once more, for a thread to read by position beside the
// others; where the platform reads one handle from several threads at once,
// or cannot open it again, the same handle.
void OpenInputFileAgain(const InputFile& file, InputFile& again);
void CloseInputFile(InputFile& file);
// The size of a regular file on a disk, from where reading began; -1 for
// anything else (a pipe, a device). Files whose size the system does not
// know, as under /proc, say 0.
std::int64_t RegularFileSize(const InputFile& file);
// Tells the system that the bytes from offset on, length of them, are about
// to be read by position, so that it may fetch them from the disk at once.
void WillReadInputFile(const InputFile& file, std::int64_t offset, std::int64_t length);
// Reads up to length bytes from offset, counted from where reading began,
// or, where offset is negative, from where the last such read ended.
// Returns how many it read, 0 at the end of the file, ReadFailed or
// ReadNotByPosition.
long ReadInputFile(const InputFile& file, unsigned char* buffer, std::size_t length, std::int64_t offset);
