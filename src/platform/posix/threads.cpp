/*
 * Runs a routine on a pthread with a stack size the caller chooses. StartThread passes the new
 * thread a pointer to the caller's ThreadHandle, and RunThread takes the routine and argument from
 * it, so the handle must stay in place until then. The pthread id is kept as raw bytes in the
 * handle, for one successful join.
 */
#include "platform/threads.h"

#include <pthread.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "base/sizes.h"

namespace {

// The address sanitizer keeps much of a thread's frames on its stack.
#if defined(LETTERCHART_SANITIZED)
constexpr std::size_t OwnStackBytes = 2_MiB;
#else
constexpr std::size_t OwnStackBytes = 64_KiB;
#endif

void* RunThread(void* handle)
{
    ThreadHandle& thread = *static_cast<ThreadHandle*>(handle);
    thread.routine(thread.argument);
    return nullptr;
}

static_assert(sizeof(pthread_t) <= sizeof(ThreadHandle::id), "a thread's id fits its handle");

} // namespace

std::size_t ThreadStackBytes()
{
    // The system's minimum is added to the program's own share: with 64 KiB and the fallback,
    // 65536 + 16384 = 81920 bytes.
    long least = sysconf(_SC_THREAD_STACK_MIN);
    std::size_t platform = least > 0 ? static_cast<std::size_t>(least) : 16384;
    return OwnStackBytes + platform;
}

bool StartThread(ThreadHandle& thread, ThreadRoutine routine, void* argument, std::size_t stackBytes)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    // Filled before pthread_create, as the new thread may read it at once.
    thread = {0, routine, argument};
    pthread_t id;
    bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                   pthread_create(&id, &attributes, RunThread, &thread) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        std::memcpy(&thread.id, &id, sizeof id);
    return started;
}

void JoinThread(ThreadHandle& thread)
{
    pthread_t id;
    std::memcpy(&id, &thread.id, sizeof id);
    pthread_join(id, nullptr);
}

bool JoinThreadWithin(ThreadHandle& thread, int milliseconds)
{
    pthread_t id;
    std::memcpy(&id, &thread.id, sizeof id);
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    // The wait takes an absolute time with nanoseconds below a billion: 1500 ms after 10.7 s makes
    // 1200000000 ns, carried to 12 s and 200000000 ns.
    long nanoseconds = until.tv_nsec + milliseconds % 1000 * 1000000L;
    until.tv_sec += milliseconds / 1000 + nanoseconds / 1000000000L;
    until.tv_nsec = nanoseconds % 1000000000L;
    return pthread_timedjoin_np(id, nullptr, &until) == 0;
}
