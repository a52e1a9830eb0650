#include "platform/interrupt.h"

#include <signal.h>
#include <unistd.h>

namespace {

// A signal handler takes no parameter: what it saw can only be kept here.
volatile sig_atomic_t interrupted = 0;

void NoteInterrupt(int)
{
    interrupted = 1;
}

} // namespace

void CatchInterrupt()
{
    struct sigaction before;
    if (sigaction(SIGINT, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
        return;
    struct sigaction caught = {};
    caught.sa_handler = NoteInterrupt;
    caught.sa_flags = SA_RESTART;
    sigemptyset(&caught.sa_mask);
    sigaction(SIGINT, &caught, nullptr);
}

bool InterruptCaught()
{
    return interrupted != 0;
}

void ReleaseInterrupt()
{
    struct sigaction before;
    if (sigaction(SIGINT, nullptr, &before) == 0 && before.sa_handler == NoteInterrupt)
        signal(SIGINT, SIG_DFL);
}

void EndByInterrupt()
{
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
    // Where SIGINT is blocked, it ends the program as soon as it is let in.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
    _exit(128 + SIGINT);
}
