#pragma once

// Signals while something is shown on a terminal: those that end the
// program (Ctrl-C, a kill, a hang-up), caught for a moment so that the
// program can leave the terminal tidy and then end as it would have; and
// those that say the terminal may no longer show what was drawn (the
// program went on after it was stopped, or its window changed size).
//
// Every wait of the platform's watches for them: a caught signal ends the
// wait for the key at once (ReadKeyInput gives KeyRead::Signalled), and cuts
// the sending of output short (Output::cut); the caller asks what came.

// From now on the signals that say the screen may have changed are caught,
// unless the program was started with them ignored.
void CatchScreenSignals();
// From now on each signal that ends the program by default is caught too,
// unless the program was started with it ignored. Catching them again
// changes nothing.
void CatchEndingSignals();
// The signal that came to end the program since it was caught, or 0.
int EndingSignalCaught();
// Ends the program by that signal, as it would have ended without the
// catch: the parent sees the signal.
[[noreturn]] void EndBySignal(int signal);
// Whether the program went on after a stop, or its window changed size,
// since the last call; what the handler noted is taken in one step, so
// that a signal that comes meanwhile is kept for the next call.
bool TakeScreenChange();
