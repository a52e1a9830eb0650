#include "platform/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "descriptors.h"
#include "wait.h"
#include "watched_wait.h"

namespace {

// The signals that end the program by default and come from outside it:
// from the terminal, from kill, or from a timer the parent set.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM};
// The signals after which the terminal may show something else.
constexpr int ScreenSignals[] = {SIGCONT, SIGWINCH};

// Where an int's atomics are lock-free only at times (1), as on armel, they
// are calls that the kernel's helper makes lock-free.
static_assert(ATOMIC_INT_LOCK_FREE != 0, "a signal handler may change an atomic int");

// A signal handler takes no parameter: what it saw can only be kept here.
// Each caught signal also writes a byte to the pipe, which a wait polls
// beside what it waits for, so that a signal that comes just before the
// wait begins ends it as well as one during it.
std::atomic<int> endingSignal{0};
std::atomic<int> screenChanged{0};
std::atomic<unsigned> signalsCaught{0};
int signalPipe[2] = {-1, -1};

void Wake()
{
    int saved = errno;
    signalsCaught.fetch_add(1);
    if (signalPipe[1] >= 0 && write(signalPipe[1], "", 1) < 0) {
        // A full pipe already wakes the wait.
    }
    errno = saved;
}

void NoteEndingSignal(int signal)
{
    int none = 0;
    endingSignal.compare_exchange_strong(none, signal);
    Wake();
}

void NoteScreenChange(int)
{
    screenChanged.store(1);
    Wake();
}

// Both ends close on exec and never block: a handler must not wait.
void OpenSignalPipe()
{
    int ends[2];
    if (signalPipe[0] >= 0 || pipe(ends) != 0)
        return;
    for (int& end : ends) {
        end = AboveStandardStreams(end);
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, O_NONBLOCK);
    }
    signalPipe[0] = ends[0];
    signalPipe[1] = ends[1];
}

void EmptySignalPipe()
{
    char bytes[64];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

// No SA_RESTART: a write to the terminal returns when a signal comes.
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

void CatchScreenSignals()
{
    OpenSignalPipe();
    for (int signal : ScreenSignals)
        Catch(signal, NoteScreenChange);
}

void CatchEndingSignals()
{
    OpenSignalPipe();
    for (int signal : EndingSignals)
        Catch(signal, NoteEndingSignal);
}

int EndingSignalCaught()
{
    return endingSignal.load();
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

bool TakeScreenChange()
{
    return screenChanged.exchange(0) != 0;
}

unsigned SignalsCaught()
{
    return signalsCaught.load();
}

// The pipe is emptied before what the handlers noted is asked for, so a
// signal between the two leaves a byte that ends the next wait: none is
// lost, at worst one wait ends for nothing.
Readiness WaitWatchingSignals(int descriptor, short events)
{
    if (IsRegularFile(descriptor))
        return Readiness::Failed;
    pollfd ready[2] = {{descriptor, events, 0}, {signalPipe[0], POLLIN, 0}};
    for (;;) {
        int count = poll(ready, signalPipe[0] >= 0 ? 2 : 1, -1);
        if (count < 0 && errno != EINTR)
            return Readiness::Failed;
        if (count < 0 || ready[1].revents != 0) {
            EmptySignalPipe();
            return Readiness::Signalled;
        }
        if (ready[0].revents != 0)
            return Readiness::Ready;
    }
}
