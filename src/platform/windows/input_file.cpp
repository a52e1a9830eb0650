#include "platform/input_file.h"

#include <windows.h>

#include <cstdlib>

#include "decisions.h"
#include "read_length.h"

static_assert(windows_error::InvalidFunction == ERROR_INVALID_FUNCTION &&
              windows_error::HandleEof == ERROR_HANDLE_EOF && windows_error::NotSupported == ERROR_NOT_SUPPORTED &&
              windows_error::InvalidParameter == ERROR_INVALID_PARAMETER &&
              windows_error::BrokenPipe == ERROR_BROKEN_PIPE);

namespace {

constexpr DWORD ShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Handle(const InputFileView& file)
{
    return reinterpret_cast<HANDLE>(file.handle);
}

std::intptr_t Opened(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

// A directory, or a closed standard input as Wine hands it on, is a disk
// handle that refuses even a read of no bytes; a disk file never waits.
bool CanBeRead(HANDLE handle)
{
    unsigned char none;
    DWORD got;
    return GetFileType(handle) != FILE_TYPE_DISK || ReadFile(handle, &none, 0, &got, nullptr) ||
           GetLastError() != ERROR_INVALID_FUNCTION;
}

} // namespace

bool OpenInputFile(const char* path, InputFile& file)
{
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0)
        return false;
    wchar_t* widePath = static_cast<wchar_t*>(std::malloc(static_cast<std::size_t>(length) * sizeof(wchar_t)));
    if (widePath == nullptr)
        return false;
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, widePath, length);
    // A directory cannot be opened this way, which is what the run wants.
    HANDLE handle =
        CreateFileW(widePath, GENERIC_READ, ShareEverything, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::free(widePath);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    file = OwnedInputFile({Opened(handle), 0});
    return true;
}

bool OpenStandardInput(InputFile& file)
{
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !CanBeRead(handle))
        return false;
    LARGE_INTEGER none = {}, start = {};
    bool positioned = GetFileType(handle) == FILE_TYPE_DISK && SetFilePointerEx(handle, none, &start, FILE_CURRENT);
    file = BorrowedInputFile({Opened(handle), positioned ? start.QuadPart : 0});
    return true;
}

namespace {

// A console's input is a character device whose mode can be read.
bool IsConsoleInput(HANDLE handle)
{
    DWORD mode;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

} // namespace

bool DataIsTyped(const char* path)
{
    if (path == nullptr)
        return IsConsoleInput(GetStdHandle(STD_INPUT_HANDLE));
    InputFile file;
    return OpenInputFile(path, file) && IsConsoleInput(Handle(file.view));
}

// The system reads a synchronous handle for one thread at a time: each
// thread gets a handle of its own on the same file.
InputFile InputFileForThread(const InputFileView& file)
{
    HANDLE handle = ReOpenFile(Handle(file), GENERIC_READ, ShareEverything, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return BorrowedInputFile(file);
    return OwnedInputFile({Opened(handle), file.start});
}

void CloseInputHandle(std::intptr_t handle) noexcept
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

std::int64_t RegularFileSize(const InputFileView& file)
{
    LARGE_INTEGER size;
    if (GetFileType(Handle(file)) != FILE_TYPE_DISK || !GetFileSizeEx(Handle(file), &size))
        return -1;
    return size.QuadPart > file.start ? size.QuadPart - file.start : 0;
}

// Windows tells no page's place. Its own read-ahead serves a handle of
// each thread well enough that every thread reads at once, as on data in
// the page cache.
int CachedSamples(const InputFileView&, std::int64_t)
{
    return CacheSamples;
}

void MarkCachedStretches(const InputFileView&, std::int64_t length, std::int64_t stretchBytes, std::uint64_t* cached)
{
    for (std::int64_t stretch = 0; stretch * stretchBytes < length; ++stretch)
        MarkStretchCached(cached, stretch);
}

InputFile InputFileOfItsOwn(const InputFileView& file)
{
    return InputFileForThread(file);
}

// Windows tells a disk's seek penalty only to a handle on the volume.
bool IsOnSpinningDisk(const InputFileView&)
{
    return false;
}

BytesRead ReadInputFile(const InputFileView& file, unsigned char* buffer, std::size_t length, std::int64_t offset)
{
    DWORD got = 0;
    OVERLAPPED at = {};
    std::uint64_t position = static_cast<std::uint64_t>(file.start + offset);
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    if (ReadFile(Handle(file), buffer, ReadLength(length), &got, offset < 0 ? nullptr : &at))
        return {ReadOutcome::Read, got};
    return OutcomeOfFailedRead(GetLastError(), offset >= 0);
}
