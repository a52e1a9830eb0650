#pragma once

// Ctrl-C while a count is shown: caught for a moment, so that the program
// can leave the terminal tidy, then ending the program as it would have.

// From now on Ctrl-C is caught, unless the program was started with it
// ignored.
void CatchInterrupt();
// Whether Ctrl-C came since it was caught.
bool InterruptCaught();
// Ctrl-C ends the program again, as it did before CatchInterrupt.
void ReleaseInterrupt();
// Ends the program as Ctrl-C ends it.
[[noreturn]] void EndByInterrupt();
