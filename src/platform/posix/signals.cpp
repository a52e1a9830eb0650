#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

namespace {

// The signals that end the program by default and come from outside it:
// from the terminal, from kill, or from a timer the parent set.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM};
// The signals after which the terminal may show something else.
constexpr int ScreenSignals[] = {SIGCONT, SIGWINCH};

// A signal handler takes no parameter: what it saw can only be kept here.
volatile sig_atomic_t endingSignal = 0;
volatile sig_atomic_t screenChanged = 0;

void NoteEndingSignal(int signal)
{
    if (endingSignal == 0)
        endingSignal = signal;
}

void NoteScreenChange(int)
{
    screenChanged = 1;
}

// No SA_RESTART: a wait for the key returns when a signal comes.
void Catch(int signal, void (*handler)(int))
{
    struct sigaction before;
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN || before.sa_handler == handler)
        return;
    struct sigaction caught = {};
    caught.sa_handler = handler;
    sigemptyset(&caught.sa_mask);
    sigaction(signal, &caught, nullptr);
}

} // namespace

void CatchSignals()
{
    for (int signal : EndingSignals)
        Catch(signal, NoteEndingSignal);
    for (int signal : ScreenSignals)
        Catch(signal, NoteScreenChange);
}

int EndingSignalCaught()
{
    return endingSignal;
}

void EndBySignal(int signal)
{
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
    // Where the signal is blocked, it ends the program as soon as it is let in.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    _exit(128 + signal);
}

bool ScreenMayHaveChanged()
{
    bool changed = screenChanged != 0;
    screenChanged = 0;
    return changed;
}
