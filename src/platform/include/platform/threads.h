#pragma once

// Threads with a stack of the size asked for, so that a small stack limit
// or address space does not decide how many can run.

#include <cstddef>
#include <cstdint>

using ThreadRoutine = void (*)(void* argument);

// A started thread; it must stay where it is until it is joined.
struct ThreadHandle {
    std::uint64_t id;
    ThreadRoutine routine;
    void* argument;
};

// The stack that a thread of this program needs, its own use and the
// platform's together.
std::size_t ThreadStackBytes();
// Starts routine(argument) on a thread of its own; false when the system
// refuses one.
bool StartThread(ThreadHandle& thread, ThreadRoutine routine, void* argument, std::size_t stackBytes);
void JoinThread(ThreadHandle& thread);
// Joins the thread if it ends within the milliseconds given; false, the
// thread still running, where it does not.
bool JoinThreadWithin(ThreadHandle& thread, int milliseconds);
