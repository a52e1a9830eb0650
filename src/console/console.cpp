#include "console/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/output.h"
#include "platform/signals.h"
#include "present.h"

namespace {

// The kind and size of a window.
struct Window {
    ConsoleKind kind;
    int columns;
    int rows;
};

// A window whose size cannot be read counts as the grid's size.
Window WindowOfOutput()
{
    Window window{ConsoleKind::Redirected, GridColumns, GridRows};
    if (!OutputIsTerminal())
        return window;
    ReadTerminalSize(window.columns, window.rows);
    bool fits = window.columns >= GridColumns && window.rows >= GridRows;
    window.kind = TerminalMovesCursor() && fits ? ConsoleKind::Terminal : ConsoleKind::PlainTerminal;
    return window;
}

bool IsWindowOf(const Console& console, const Window& window)
{
    return window.kind == console.kind && window.columns == console.windowColumns && window.rows == console.windowRows;
}

void EraseStatusLine(Console& console)
{
    console.statusLength = 0;
    console.statusSent = console.statusShown == 0;
}

// The window's size and kind, with nothing drawn on it yet. Plain text that
// follows starts on a line of its own.
void TakeWindow(Console& console, const Window& window)
{
    console.kind = window.kind;
    console.windowColumns = window.columns;
    console.windowRows = window.rows;
    console.output->cuttable = window.kind == ConsoleKind::Terminal;
    BlankScreen(console.screen);
    console.shownKnown = false;
    console.clearWanted = false;
    console.textStarted = false;
    console.blankRowsHeld = 0;
    EraseStatusLine(console);
    console.lineEndWanted = false;
}

void Open(Console& console, const Window& window)
{
    console.output = &StandardOutput();
    OpenOutput(*console.output);
    console.keys = nullptr;
    console.bytesTypedAhead = 0;
    console.endingSignalsToCatch = false;
    console.windowMayHaveChanged = false;
    console.lineEndHeld = false;
    console.statusShown = 0;
    BlankScreen(console.shown);
    TakeWindow(console, window);
}

// Notes a stop or a resize that the platform caught, for the next look at
// the window.
void TakeSignals(Console& console)
{
    if (TakeScreenChange())
        console.windowMayHaveChanged = true;
}

// Everything drawn goes out. From the first present that someone may watch
// on, the signals that end the run are caught, so that they leave the
// cursor below what was shown.
void Show(Console& console)
{
    if (console.endingSignalsToCatch) {
        CatchEndingSignals();
        console.endingSignalsToCatch = false;
    }
    Present(console);
    TakeSignals(console);
}

// Whether the terminal echoed a line typed ahead since the last look, which
// moved the cursor and may have scrolled the screen.
bool EchoedSinceLastLook(Console& console)
{
    std::size_t typed = BytesTypedAheadAtOutput();
    bool echoed = typed > console.bytesTypedAhead;
    console.bytesTypedAhead = typed;
    return echoed;
}

// The screen scrolls up as a terminal's does where a row is needed below its
// last; what leaves it goes out first.
void PutScrolling(Console& console, const char* text, std::size_t length)
{
    for (;;) {
        std::size_t placed = PutText(console.screen, text, length);
        text += placed;
        length -= placed;
        if (length == 0)
            return;
        PresentScroll(console);
    }
}

// Waits for a line (or whatever a file or a pipe holds) and takes its first
// byte as the key, or EOF at the end of input; lineEnded tells whether a
// line end came last. A whole line is taken however long, so that nothing
// the user typed is left over for the shell. Signalled where a caught
// signal came before anything was read.
KeyRead ReadKey(KeyInput& keys, int& key, bool& lineEnded)
{
    unsigned char line[256];
    key = EOF;
    lineEnded = false;
    for (;;) {
        std::size_t got = sizeof line;
        KeyRead read = ReadKeyInput(keys, line, got);
        if (read == KeyRead::Signalled && key == EOF)
            return read;
        // The end of input is a key too, EOF; a signal after the first read
        // leaves the rest of the line.
        if (read != KeyRead::Read)
            return KeyRead::Read;
        if (key == EOF)
            key = line[0];
        lineEnded = line[got - 1] == '\n';
        // A read that fills the buffer with no line end: the line may go on.
        if (lineEnded || got < sizeof line || !KeyLineGoesOn(keys))
            return KeyRead::Read;
    }
}

// Before the key: a stop or a resize back to the same size has the terminal
// shown whole again; true where the window took another size or kind.
bool Resized(Console& console)
{
    console.windowMayHaveChanged = false;
    if (!IsWindowOf(console, WindowOfOutput())) {
        FollowWindow(console);
        return true;
    }
    console.shownKnown = false;
    Show(console);
    return false;
}

// A terminal echoes the user's Enter; a key from a file or a pipe, one typed
// before the prompt, or input that ended before a line end, leaves the line
// to end here.
void EndKeysLine(Console& console, bool lineEnded, bool typedAhead)
{
    if (!lineEnded || !KeyInputIsTerminal(*console.keys) || typedAhead)
        console.lineEndWanted = true;
    else
        console.lineEndHeld = false;
    Show(console);
}

} // namespace

int WritePlainAnswer(Console& console, const char* text, const char* more)
{
    OpenMemoryConsole(console);
    PutScrolling(console, text, std::strlen(text));
    PutScrolling(console, more, std::strlen(more));
    return CloseConsole(console);
}

const Screen& MemoryScreen(const Console& console)
{
    return console.screen;
}

void OpenConsole(Console& console, bool keyFromTerminal)
{
    // A terminal may stop the program or change its size from the start on:
    // what comes after its size is read is caught.
    if (OutputIsTerminal())
        CatchScreenSignals();
    Window window = WindowOfOutput();
    Open(console, window);
    // Nobody watches output that goes to a file or a pipe.
    if (window.kind != ConsoleKind::Redirected) {
        console.endingSignalsToCatch = true;
        console.keys = OpenKeyInput(keyFromTerminal);
    }
    console.bytesTypedAhead = BytesTypedAheadAtOutput();
}

void OpenMemoryConsole(Console& console, int columns, int rows, ConsoleKind kind)
{
    Open(console, {kind, columns, rows});
}

bool IsInteractive(const Console& console)
{
    return console.keys != nullptr;
}

bool IsWatched(const Console& console)
{
    return console.kind != ConsoleKind::Redirected;
}

bool DrawsFrames(const Console& console)
{
    return console.kind == ConsoleKind::Terminal;
}

// A window that became too small for cursor moves is cleared before its
// plain text, where it takes the escape.
bool FollowWindow(Console& console)
{
    if (console.kind == ConsoleKind::Redirected)
        return false;
    TakeSignals(console);
    Window window = WindowOfOutput();
    // Both are looked at, each taking what it saw.
    bool echoed = EchoedSinceLastLook(console);
    bool signalled = console.windowMayHaveChanged;
    console.windowMayHaveChanged = false;
    if (!signalled && !echoed && IsWindowOf(console, window))
        return false;
    TakeWindow(console, window);
    console.clearWanted = window.kind == ConsoleKind::PlainTerminal && TerminalMovesCursor();
    return true;
}

int WindowColumns(const Console& console)
{
    return console.windowColumns;
}

int WindowRows(const Console& console)
{
    return console.windowRows;
}

// Whatever the terminal showed goes at the next present, which sends the
// whole drawing on a cleared screen.
void ClearScreen(Console& console)
{
    EraseStatusLine(console);
    BlankScreen(console.screen);
    console.shownKnown = false;
}

void MoveCursor(Console& console, int column, int row)
{
    if (column < 0 || row < 0)
        return;
    PlaceCursor(console.screen, column, row);
}

// A text as it is, or one character, the most of a chart's writes, goes
// without the formatting, which costs many times the write.
void WriteText(Console& console, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    if (std::strcmp(format, "%s") == 0) {
        const char* text = va_arg(arguments, const char*);
        std::size_t length = std::strlen(text);
        PutScrolling(console, text, length < sizeof console.text ? length : sizeof console.text - 1);
    } else if (std::strcmp(format, "%c") == 0) {
        char character = static_cast<char>(va_arg(arguments, int));
        PutScrolling(console, &character, 1);
    } else {
        int length = std::vsnprintf(console.text, sizeof console.text, format, arguments);
        std::size_t formatted = length < 0 ? 0 : static_cast<std::size_t>(length);
        PutScrolling(console, console.text, formatted < sizeof console.text ? formatted : sizeof console.text - 1);
    }
    va_end(arguments);
}

void BeginFrame(Console& console)
{
    EraseStatusLine(console);
    BlankScreen(console.screen);
}

void EndFrame(Console& console)
{
    if (console.kind == ConsoleKind::Terminal)
        Show(console);
}

void ShowStatusLine(Console& console, const char* text)
{
    if (console.kind != ConsoleKind::PlainTerminal)
        return;
    std::size_t length = std::strlen(text);
    std::size_t room = static_cast<std::size_t>(console.windowColumns > 1 ? console.windowColumns - 1 : 1);
    std::size_t kept = length < room ? length : room;
    kept = kept < sizeof console.status ? kept : sizeof console.status;
    std::memcpy(console.status, text, kept);
    console.statusLength = static_cast<int>(kept);
    console.statusSent = false;
    Show(console);
}

// What was drawn since the last present is not shown: the cursor goes
// below what was.
void LeaveBelowEverything(Console& console)
{
    if (console.kind == ConsoleKind::Terminal) {
        console.screen = console.shown;
        int row = GridRows - 1;
        while (row >= 0 && RowLength(console.shown, row) == 0)
            --row;
        PlaceCursor(console.screen, 0, row);
        console.lineEndWanted = row >= 0;
    } else {
        BlankScreen(console.screen);
        console.lineEndWanted = true;
    }
    Show(console);
}

void EndRunIfSignalled(Console& console)
{
    int signal = EndingSignalCaught();
    if (signal == 0)
        return;
    LeaveBelowEverything(console);
    EndBySignal(signal);
}

int ReadCharacter(Console& console)
{
    Show(console);
    bool typedAhead = KeyBytesTypedAhead(*console.keys) > 0;
    int key;
    bool lineEnded;
    for (;;) {
        if (EndingSignalCaught() != 0)
            return EOF;
        if (console.windowMayHaveChanged) {
            if (Resized(console))
                return WindowResized;
            continue;
        }
        if (ReadKey(*console.keys, key, lineEnded) == KeyRead::Read)
            break;
        TakeSignals(console);
    }
    EndKeysLine(console, lineEnded, typedAhead);
    return key;
}

int CloseConsole(Console& console)
{
    if (console.keys != nullptr)
        CloseKeyInput(*console.keys);
    console.lineEndWanted = console.kind != ConsoleKind::Terminal;
    Show(console);
    EndRunIfSignalled(console);
    return CloseOutput(*console.output);
}
