#pragma once

// Signals while something is shown on a terminal: those that end the
// program (Ctrl-C, a kill, a hang-up), caught for a moment so that the
// program can leave the terminal tidy and then end as it would have; and
// those that say the terminal may no longer show what was drawn (the
// program went on after it was stopped, or its window changed size).
//
// A caught signal cuts a wait for the key short: ReadKeyInput then gives
// nothing, and the caller asks what came.

// From now on each signal that ends the program by default is caught,
// unless the program was started with it ignored; so are those that say
// the screen may have changed. Catching them again changes nothing.
void CatchSignals();
// The signal that came to end the program since it was caught, or 0.
int EndingSignalCaught();
// Ends the program by that signal, as it would have ended without the
// catch: the parent sees the signal.
[[noreturn]] void EndBySignal(int signal);
// Whether the program went on after a stop, or its window changed size,
// since the last call.
bool ScreenMayHaveChanged();
