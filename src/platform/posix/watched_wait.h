#pragma once

// The waits of the output and the key, which watch for the signals of
// platform/signals.h as they wait: signals.cpp, where they are caught and
// noted, keeps them.

enum class Readiness {
    Ready,
    // A caught signal came, before or during the wait.
    Signalled,
    // No wait can make the descriptor ready: a regular file always polls
    // ready, as it does on a file system that answers EAGAIN all the same.
    Failed,
};

// Waits until the descriptor is ready for events (POLLIN, POLLOUT), or a
// signal is caught.
Readiness WaitWatchingSignals(int descriptor, short events);
// How many signals were caught so far: where it grows during a write, the
// write was cut short by one of them.
unsigned SignalsCaught();
