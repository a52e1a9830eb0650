/*
 * Runs a routine on a Windows thread, which reads it from the caller's ThreadHandle, so that must
 * stay in place. The join that sees the thread end also closes its handle: a join that timed out
 * may be repeated, a successful one may not.
 */
#include "platform/threads.h"

#include <windows.h>

#include "base/sizes.h"

namespace {

DWORD WINAPI RunThread(LPVOID handle)
{
    ThreadHandle& thread = *static_cast<ThreadHandle*>(handle);
    thread.routine(thread.argument);
    return 0;
}

} // namespace

std::size_t ThreadStackBytes()
{
    return 256_KiB;
}

bool StartThread(ThreadHandle& thread, ThreadRoutine routine, void* argument, std::size_t stackBytes)
{
    thread = {0, routine, argument};
    // With this flag stackBytes is the size reserved; without it, it would be the size committed
    // at the start.
    HANDLE handle = CreateThread(nullptr, stackBytes, RunThread, &thread, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle == nullptr)
        return false;
    thread.id = reinterpret_cast<std::uintptr_t>(handle);
    return true;
}

void JoinThread(ThreadHandle& thread)
{
    JoinThreadWithin(thread, -1);
}

// A negative time waits for as long as it takes.
bool JoinThreadWithin(ThreadHandle& thread, int milliseconds)
{
    HANDLE handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(thread.id));
    if (WaitForSingleObject(handle, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0)
        return false;
    CloseHandle(handle);
    return true;
}
