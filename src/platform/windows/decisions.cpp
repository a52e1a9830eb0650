#include "decisions.h"

bool IsOwnConsoleWindow(unsigned long processesAttached)
{
    return processesAttached == 1;
}

void WindowSize(int left, int top, int right, int bottom, int& columns, int& rows)
{
    columns = right - left + 1;
    rows = bottom - top + 1;
}

BytesRead OutcomeOfFailedRead(unsigned long error, bool positioned)
{
    // The end of the file, or of a pipe whose writer is gone.
    if (error == windows_error::HandleEof || error == windows_error::BrokenPipe)
        return {ReadOutcome::Read, 0};
    // What the system says of a handle that it cannot read at an offset:
    // Wine says InvalidFunction of a Unix file that cannot seek.
    if (positioned && (error == windows_error::InvalidParameter || error == windows_error::NotSupported ||
                       error == windows_error::InvalidFunction))
        return {ReadOutcome::NotByPosition, 0};
    return {ReadOutcome::Failed, 0};
}
