#pragma once

// The file to count, as the platform reads it: in turn, or at any offset
// from several threads at once.

#include <cstddef>
#include <cstdint>
#include <utility>

// How one read of the platform ended.
enum class ReadOutcome {
    // As far as asked, or to the end of the file.
    Read,
    // The system reported an error.
    Failed,
    // The file cannot be read at an offset (a pipe, or a file system that
    // refuses it), though it may be read in turn.
    NotByPosition,
};

// What one read gave: bytes of them, none at the end of the file, unless
// the outcome says otherwise.
struct BytesRead {
    ReadOutcome outcome;
    std::size_t bytes;
};

// An open file as the reads take it: a descriptor or a handle that an
// InputFile owns, and where reading began (standard input may stand
// anywhere in its file).
struct InputFileView {
    std::intptr_t handle;
    std::int64_t start;
};

void CloseInputHandle(std::intptr_t handle) noexcept;

// An open file, closed when it goes unless it is standard input or shares
// the handle of another.
struct InputFile {
    InputFileView view{-1, 0};
    bool owned = false;

    InputFile() = default;
    InputFile(InputFile&& other) noexcept : view(other.view), owned(other.owned) { other.owned = false; }
    InputFile& operator=(InputFile&& other) noexcept
    {
        std::swap(view, other.view);
        std::swap(owned, other.owned);
        return *this;
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile()
    {
        if (owned)
            CloseInputHandle(view.handle);
    }
};

// The file that the view shows, closed when it goes; one that shares the
// view's handle, which the view's owner closes.
InputFile OwnedInputFile(InputFileView opened);
InputFile BorrowedInputFile(InputFileView shared);

// Opens the file at path, a UTF-8 name, for reading: false when it cannot be
// opened, or is a directory.
bool OpenInputFile(const char* path, InputFile& file);
// Standard input, as it stands: it is read from where it stands, and is
// left open. False when it is closed, or is a directory.
bool OpenStandardInput(InputFile& file);
// Whether the file at path, or standard input where path is null, is a
// terminal, where the user types what it gives.
bool DataIsTyped(const char* path);
// The file as another thread reads it by position beside the others: a
// handle of its own where the platform reads a handle for one thread at a
// time (Windows); elsewhere, or where it cannot be had, the same handle,
// borrowed.
InputFile InputFileForThread(const InputFileView& file);
// The file through a handle of its own, so that the system's read-ahead
// follows this handle's reads apart from those of the others; where none
// can be had, the same handle, borrowed.
InputFile InputFileOfItsOwn(const InputFileView& file);
// Whether the file lies on a disk that the system says spins, where reads
// in several places at once cost the head's seeks; false where it cannot
// tell.
bool IsOnSpinningDisk(const InputFileView& file);
// The size of a regular file on a disk, from where reading began; -1 for
// anything else (a pipe, a device). Files whose size the system does not
// know, as under /proc, say 0.
std::int64_t RegularFileSize(const InputFileView& file);
// How many of CacheSamples pages spread over the first length bytes are in
// the page cache, as far as the system tells without reading them: none
// where it cannot tell, but on Windows, whose reads are best planned as if
// all were.
constexpr int CacheSamples = 16;
int CachedSamples(const InputFileView& file, std::int64_t length);
// Marks, in bit k % 64 of cached[k / 64], each stretch k of stretchBytes
// of the file's first length bytes whose middle page is in the page cache,
// as CachedSamples tells of its samples.
void MarkCachedStretches(const InputFileView& file, std::int64_t length, std::int64_t stretchBytes,
                         std::uint64_t* cached);
inline void MarkStretchCached(std::uint64_t* cached, std::int64_t stretch)
{
    cached[stretch / 64] |= std::uint64_t{1} << (stretch % 64);
}
// Reads up to length bytes from offset, counted from where reading began,
// or, where offset is negative, from where the last such read ended: Read,
// Failed or NotByPosition.
BytesRead ReadInputFile(const InputFileView& file, unsigned char* buffer, std::size_t length, std::int64_t offset);

inline InputFile OwnedInputFile(InputFileView opened)
{
    InputFile file;
    file.view = opened;
    file.owned = true;
    return file;
}

inline InputFile BorrowedInputFile(InputFileView shared)
{
    InputFile file;
    file.view = shared;
    return file;
}
