#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "process.h"
#include "screens.h"

namespace {

std::string TerminalText(VTermScreen* screen, int columns, int rows)
{
    std::string text;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            uint32_t character = cell.chars[0];
            line += character == 0 ? ' ' : character < 0x80 ? static_cast<char>(character) : '?';
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

// Whether the prompt stands whole on the screen, on its row or broken at
// blanks over the rows below, as a narrow window has it.
bool PromptShown(const std::string& screen)
{
    std::istringstream rows(screen);
    std::string row, text;
    while (std::getline(rows, row))
        if (!row.empty())
            text += " " + row.substr(row.find_first_not_of(' '));
    return text.find(PromptLine) != std::string::npos;
}

// In the child, once the program has ended with the status: what is left
// of the typed input, and the status.
[[noreturn]] void ShowLeftOver(int status)
{
    fcntl(0, F_SETFL, O_NONBLOCK);
    char left[4096];
    ssize_t length = read(0, left, sizeof left);
    std::printf("left over: %zd bytes\r\n", length > 0 ? length : 0);
    std::fflush(stdout);
    _exit(status);
}

// Runs the program in a process of its own, as a shell would; the child
// waits for it, then does what the window asks after it.
[[noreturn]] void RunAsShellWould(std::vector<char*>& argv, const TerminalWindow& window)
{
    pid_t program = fork();
    if (program == 0) {
        if (window.noControllingTerminal)
            setsid();
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = ExitStatus(program);
    if (window.showLeftOver)
        ShowLeftOver(status);
    _exit(status);
}

// In the child: the terminal's kind, and input from the terminal, from
// /dev/null, from a pipe or from the test's pipe, then the program.
[[noreturn]] void StartInTerminal(std::vector<char*>& argv, const TerminalWindow& window, int fedPipe)
{
    for (const std::string& variable : window.environment)
        putenv(const_cast<char*>(variable.c_str()));
    if (fedPipe >= 0)
        dup2(fedPipe, 0);
    if (window.kind != nullptr)
        setenv("TERM", window.kind, 1);
    else
        unsetenv("TERM");
    if (window.inputAtEnd)
        dup2(OpenInChild("/dev/null", O_RDONLY), 0);
    if (window.pipedInput != nullptr)
        dup2(PipeHolding(window.pipedInput), 0);
    if (window.nonBlocking)
        fcntl(0, F_SETFL, O_NONBLOCK);
    if (window.inputClosed)
        close(0);
    if (window.noControllingTerminal || window.showLeftOver)
        RunAsShellWould(argv, window);
    execv(argv[0], argv.data());
    _exit(127);
}

// The emulator that the pseudo-terminal's output feeds, at the window's
// size as it stands.
struct Emulator {
    VTerm* terminal;
    VTermScreen* screen;
    int columns;
    int rows;
};

std::string Text(const Emulator& emulator)
{
    return TerminalText(emulator.screen, emulator.columns, emulator.rows);
}

void Resize(Emulator& emulator, int terminal, int columns, int rows)
{
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(terminal, TIOCSWINSZ, &size);
    vterm_set_size(emulator.terminal, rows, columns);
    emulator.columns = columns;
    emulator.rows = rows;
}

// The test's side of the fed pipe: the parts fed so far.
struct Feed {
    const TerminalWindow* window;
    int pipe;
    std::size_t fedParts;
};

void CloseFeed(Feed& feed)
{
    if (feed.pipe >= 0)
        close(feed.pipe);
    feed.pipe = -1;
}

// Whether the part's text has been shown on as many different screens as
// it asks.
bool ShownEnough(const FedPart& part, const std::vector<std::string>& screens)
{
    int showing = 0;
    for (const std::string& screen : screens)
        showing += screen.find(part.thenWaitFor) != std::string::npos;
    return showing >= part.screensShowingIt;
}

// Feeds the next part, as the screens shown so far call for it; false where
// what it types or writes cannot go.
bool FeedOn(Feed& feed, Emulator& emulator, int terminal, const std::vector<std::string>& screens)
{
    const std::vector<FedPart>& parts = feed.window->fed;
    if (feed.pipe < 0 || feed.fedParts == parts.size())
        return true;
    if (feed.fedParts > 0 && !ShownEnough(parts[feed.fedParts - 1], screens))
        return true;
    const FedPart& part = parts[feed.fedParts++];
    if (part.resizeColumns > 0)
        Resize(emulator, terminal, part.resizeColumns, part.resizeRows);
    std::size_t typed = std::strlen(part.typed);
    bool sent = (typed == 0 || write(terminal, part.typed, typed) == static_cast<ssize_t>(typed)) &&
                (part.bytes.empty() ||
                 write(feed.pipe, part.bytes.data(), part.bytes.size()) == static_cast<ssize_t>(part.bytes.size()));
    return sent;
}

// Once the last part's text is shown, the pipe ends, unless it is held.
void EndFeedWhenShown(Feed& feed, const std::vector<std::string>& screens)
{
    const std::vector<FedPart>& parts = feed.window->fed;
    if (feed.pipe < 0 || feed.window->fedPipeHeldOpen || feed.fedParts < parts.size())
        return;
    if (ShownEnough(parts.back(), screens))
        CloseFeed(feed);
}

} // namespace

const char EarlierText[] = "$ ls\r\nbook.txt  notes.txt  letters.txt  a-much-longer-name-that-fills-the-row.txt\r\n"
                           "$ cat notes.txt\r\nA line, and another, and one more to fill the screen.\r\n"
                           "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\r\n"
                           "\x1b[12;30H$ letterchart";

TerminalRun RunInTerminal(const std::vector<std::string>& arguments, const TerminalWindow& window)
{
    std::vector<char*> argv = ArgumentVector(arguments);
    winsize size{};
    if (window.reportsSize)
        size = winsize{static_cast<unsigned short>(window.rows), static_cast<unsigned short>(window.columns), 0, 0};
    int fed[2] = {-1, -1};
    if (!window.fed.empty() && pipe(fed) != 0)
        return {-1, "pipe failed", "", "", 0, 0, false, 0, {}};
    int terminal;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid < 0)
        return {-1, "forkpty failed", "", "", 0, 0, false, 0, {}};
    if (pid == 0) {
        if (fed[1] >= 0)
            close(fed[1]);
        StartInTerminal(argv, window, fed[0]);
    }
    if (fed[0] >= 0)
        close(fed[0]);
    // A program that ended before its data came must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    Feed feed{&window, fed[1], 0};

    Emulator emulator{vterm_new(window.rows, window.columns), nullptr, window.columns, window.rows};
    vterm_set_utf8(emulator.terminal, 1);
    emulator.screen = vterm_obtain_screen(emulator.terminal);
    vterm_screen_reset(emulator.screen, 1);
    vterm_input_write(emulator.terminal, window.earlier, std::strlen(window.earlier));

    TerminalRun run{-1, "", "", "", 0, 0, false, 0, {}};
    // What cannot be typed leaves the screen as it stands.
    bool typed = *window.typed == '\0' || write(terminal, window.typed, std::strlen(window.typed)) >= 0;
    bool answered = false;
    Deadline deadline = HangDeadline();
    while (typed && std::chrono::steady_clock::now() < deadline) {
        typed = FeedOn(feed, emulator, terminal, run.screensBefore);
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            char buffer[4096];
            ssize_t length = read(terminal, buffer, sizeof buffer);
            if (length <= 0)
                break;
            if (!answered)
                run.output.append(buffer, static_cast<std::size_t>(length));
            vterm_input_write(emulator.terminal, buffer, static_cast<std::size_t>(length));
        }
        std::string shown = Text(emulator);
        bool promptShown = !answered && PromptShown(shown);
        if (!answered && !promptShown && (run.screensBefore.empty() || run.screensBefore.back() != shown))
            run.screensBefore.push_back(shown);
        EndFeedWhenShown(feed, run.screensBefore);
        if (promptShown) {
            run.screen = shown;
            run.waitedAtPrompt = WaitUntilAsleep(pid, deadline);
            if (window.nonBlocking)
                run.cpuSecondsWaiting = CostOfWaiting(pid);
            std::size_t length = std::strlen(window.answer);
            answered = length == 0 || write(terminal, window.answer, length) > 0;
        }
    }
    if (!answered)
        run.screen = Text(emulator);
    run.finalScreen = Text(emulator);
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(emulator.terminal), &cursor);
    run.finalRow = cursor.row;
    run.finalColumn = cursor.col;
    CloseFeed(feed);
    kill(pid, SIGKILL);
    run.status = ExitStatus(pid);
    close(terminal);
    vterm_free(emulator.terminal);
    return run;
}
