#include "platform/signals.h"

#include <windows.h>

namespace {

// The console's handler takes no parameter of the program's: what it saw
// can only be kept here.
volatile LONG endingEvent = 0;

BOOL WINAPI NoteEndingEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    InterlockedExchange(&endingEvent, 1);
    return TRUE;
}

} // namespace

// The console tells no stop and no resize.
void CatchScreenSignals() {}

// Ctrl-C and Ctrl-Break; a program started with Ctrl-C ignored gets no
// Ctrl-C to note. A handler added twice is called once: the first that
// takes the event ends its way.
void CatchEndingSignals()
{
    SetConsoleCtrlHandler(NoteEndingEvent, TRUE);
}

int EndingSignalCaught()
{
    return InterlockedCompareExchange(&endingEvent, 0, 0) != 0 ? 1 : 0;
}

// The status that the system's own handler of Ctrl-C ends a program with.
void EndBySignal(int)
{
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

// The console keeps what was drawn across a stop; a new size shows in the
// size that the console reads.
bool TakeScreenChange()
{
    return false;
}
