/*
 * Opens, sizes and reads the input through Win32 handles. Positions count from start, which is 0
 * for an opened file and the current position for standard input from a disk file. Only handles
 * opened here are closed here.
 */
#include "input_file.h"

#include <windows.h>

bool OpenInputFile(const char* path, InputFile& file)
{
    // A directory cannot be opened this way, which is what the run wants.
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    file.handle = handle;
    file.owned = true;
    file.start = 0;
    return true;
}

void OpenStandardInput(InputFile& file)
{
    file.handle = GetStdHandle(STD_INPUT_HANDLE);
    file.owned = false;
    LARGE_INTEGER none = {}, start = {};
    // Moving by 0 from the current position changes nothing and reports where the handle stands.
    file.start = GetFileType(file.handle) == FILE_TYPE_DISK && SetFilePointerEx(file.handle, none, &start, FILE_CURRENT)
                     ? start.QuadPart
                     : 0;
}

void CloseInputFile(InputFile& file)
{
    if (file.owned)
        CloseHandle(file.handle);
}

std::int64_t RegularFileSize(const InputFile& file)
{
    LARGE_INTEGER size;
    if (GetFileType(file.handle) != FILE_TYPE_DISK || !GetFileSizeEx(file.handle, &size))
        return -1;
    // A file of 100 bytes read from 30 on has size 70; one that stands at or past its end has size
    // 0.
    return size.QuadPart > file.start ? size.QuadPart - file.start : 0;
}

long ReadInputFile(const InputFile& file, unsigned char* buffer, std::size_t length, std::int64_t offset)
{
    // long has 32 bits on Windows, so a read is capped at 1 GiB for its count to fit.
    DWORD wanted = length < 0x40000000 ? static_cast<DWORD>(length) : 0x40000000;
    DWORD got = 0;
    OVERLAPPED at = {};
    std::uint64_t position = static_cast<std::uint64_t>(file.start + offset);
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    // With a negative offset the position worked out above goes unused, and the read goes on from
    // the handle's own.
    if (ReadFile(file.handle, buffer, wanted, &got, offset < 0 ? nullptr : &at))
        return static_cast<long>(got);
    DWORD error = GetLastError();
    // The end of the file, or of a pipe whose writer is gone.
    return error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE ? 0 : -1;
}

int UsableCpuCount()
{
    DWORD_PTR process, system;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        return 1;
    int cpus = 0;
    // Each turn clears the lowest set bit, so the turns count the CPUs: 1011 becomes 1010, 1000,
    // then 0, which makes three.
    for (; process != 0; process &= process - 1)
        ++cpus;
    return cpus > 0 ? cpus : 1;
}
