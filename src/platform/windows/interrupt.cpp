#include "platform/interrupt.h"

#include <windows.h>

namespace {

// The console's handler takes no parameter of the program's: what it saw
// can only be kept here.
volatile LONG interrupted = 0;

BOOL WINAPI NoteInterrupt(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    InterlockedExchange(&interrupted, 1);
    return TRUE;
}

} // namespace

void CatchInterrupt()
{
    SetConsoleCtrlHandler(NoteInterrupt, TRUE);
}

bool InterruptCaught()
{
    return InterlockedCompareExchange(&interrupted, 0, 0) != 0;
}

void ReleaseInterrupt()
{
    SetConsoleCtrlHandler(NoteInterrupt, FALSE);
}

// The status that the system's own handler of Ctrl-C ends a program with.
void EndByInterrupt()
{
    ExitProcess(STATUS_CONTROL_C_EXIT);
}
