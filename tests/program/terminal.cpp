#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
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

// The descriptor of FedDescriptorPath: above any that the child opens.
constexpr int FedDescriptor = 9;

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

// In the child: the terminal's kind, the signals ignored, input from the
// terminal, from /dev/null, from a file, from a pipe or from the test's
// pipe, then the program. No core file is written where a signal ends it.
[[noreturn]] void StartInTerminal(std::vector<char*>& argv, const TerminalWindow& window, int fedPipe)
{
    for (const std::string& variable : window.environment)
        putenv(const_cast<char*>(variable.c_str()));
    // A test run in the background of a shell has SIGINT and SIGQUIT
    // ignored; the program gets them as a user's shell leaves them.
    for (int signal : {SIGINT, SIGQUIT})
        std::signal(signal, SIG_DFL);
    for (int signal : window.ignoredSignals)
        std::signal(signal, SIG_IGN);
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (fedPipe >= 0)
        dup2(fedPipe, window.fedThroughDescriptor ? FedDescriptor : 0);
    if (window.kind != nullptr)
        setenv("TERM", window.kind, 1);
    else
        unsetenv("TERM");
    if (window.inputAtEnd)
        dup2(OpenInChild("/dev/null", O_RDONLY), 0);
    if (window.inputPath != nullptr) {
        dup2(OpenInChild(window.inputPath, O_RDONLY), 0);
        lseek(0, window.inputOffset, SEEK_SET);
    }
    if (window.pipedInput != nullptr)
        dup2(PipeHolding(window.pipedInput), 0);
    if (window.nonBlocking)
        fcntl(0, F_SETFL, O_NONBLOCK);
    if (window.inputClosed)
        close(0);
    if (window.outputHeld)
        tcflow(STDOUT_FILENO, TCOOFF);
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

// What the program has shown so far, and when.
struct Shown {
    TerminalRun* run;
    std::chrono::steady_clock::time_point lastOutput;
    bool answered;
};

// Takes what the program wrote, waiting up to the time given for it; false
// once the program has ended and nothing more can come.
bool TakeOutput(Emulator& emulator, int terminal, Shown& shown, int milliseconds)
{
    pollfd ready{terminal, POLLIN, 0};
    if (poll(&ready, 1, milliseconds) <= 0)
        return true;
    char buffer[4096];
    ssize_t length = read(terminal, buffer, sizeof buffer);
    if (length <= 0)
        return false;
    if (!shown.answered)
        shown.run->output.append(buffer, static_cast<std::size_t>(length));
    vterm_input_write(emulator.terminal, buffer, static_cast<std::size_t>(length));
    shown.lastOutput = std::chrono::steady_clock::now();
    return true;
}

// The test's side of the fed pipe, or of the terminal that the parts are
// typed on: the parts fed so far, and how many screens had shown when the
// last was fed.
struct Feed {
    const TerminalWindow* window;
    int pipe;
    pid_t program;
    std::size_t fedParts;
    std::size_t screensWhenFed;
};

void CloseFeed(Feed& feed)
{
    if (feed.pipe >= 0 && !feed.window->fedOnTerminal)
        close(feed.pipe);
    feed.pipe = -1;
}

// Whether the last part's text has been shown on as many different screens
// as it asks since it was fed.
bool ShownEnough(const Feed& feed, const std::vector<std::string>& screens)
{
    const FedPart& part = feed.window->fed[feed.fedParts - 1];
    int showing = 0;
    for (std::size_t screen = feed.screensWhenFed; screen < screens.size(); ++screen)
        showing += screens[screen].find(part.thenWaitFor) != std::string::npos;
    return showing >= part.screensShowingIt;
}

// The program stops, a shell writes to the terminal meanwhile (once what
// the program wrote before has shown), and the program goes on.
bool StopWhileAShellWrites(Emulator& emulator, int terminal, Shown& shown, pid_t program, const char* text)
{
    if (kill(program, SIGSTOP) != 0 || !WaitUntilStopped(program, HangDeadline()))
        return false;
    for (pollfd ready{terminal, POLLIN, 0}; poll(&ready, 1, 0) > 0;)
        if (!TakeOutput(emulator, terminal, shown, 0))
            break;
    vterm_input_write(emulator.terminal, text, std::strlen(text));
    return kill(program, SIGCONT) == 0;
}

// The screen once the program wrote again after what the test did, or drew
// nothing for a while, and waits again.
std::string ScreenOnceRedrawn(Emulator& emulator, int terminal, Shown& shown, pid_t program)
{
    auto done = shown.lastOutput = std::chrono::steady_clock::now();
    while (shown.lastOutput == done && std::chrono::steady_clock::now() - done < LongestIdle)
        TakeOutput(emulator, terminal, shown, 100);
    while (TakeOutput(emulator, terminal, shown, 100) &&
           (std::chrono::steady_clock::now() - shown.lastOutput < std::chrono::milliseconds(100) || !Asleep(program))) {
    }
    return Text(emulator);
}

// Feeds the next part, as the screens shown so far call for it; false where
// what it types or writes cannot go.
bool FeedOn(Feed& feed, Emulator& emulator, int terminal, Shown& shown)
{
    const std::vector<FedPart>& parts = feed.window->fed;
    const std::vector<std::string>& screens = shown.run->screensBefore;
    if (feed.pipe < 0 || feed.fedParts == parts.size())
        return true;
    if (feed.fedParts > 0 && !ShownEnough(feed, screens))
        return true;
    const FedPart& part = parts[feed.fedParts++];
    feed.screensWhenFed = screens.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(part.pauseMilliseconds));
    if (part.whenAsleep && !WaitUntilAsleep(feed.program, HangDeadline()))
        return false;
    if (part.resizeColumns > 0)
        Resize(emulator, terminal, part.resizeColumns, part.resizeRows);
    for (int resize = 0; resize < part.resizesBefore; ++resize)
        Resize(emulator, terminal, emulator.columns + (resize % 2 == 0 ? 1 : -1), emulator.rows);
    std::size_t typed = std::strlen(part.typed);
    bool sent = (typed == 0 || write(terminal, part.typed, typed) == static_cast<ssize_t>(typed)) &&
                (part.bytes.empty() ||
                 write(feed.pipe, part.bytes.data(), part.bytes.size()) == static_cast<ssize_t>(part.bytes.size()));
    if (sent && part.shellWhileStopped != nullptr)
        sent = StopWhileAShellWrites(emulator, terminal, shown, feed.program, part.shellWhileStopped);
    sent = sent && (part.signal == 0 || kill(feed.program, part.signal) == 0);
    if (part.endsTheData)
        CloseFeed(feed);
    return sent;
}

// Once the last part's text is shown, the pipe ends, unless it is held.
void EndFeedWhenShown(Feed& feed, const std::vector<std::string>& screens)
{
    const std::vector<FedPart>& parts = feed.window->fed;
    if (feed.pipe < 0 || feed.window->fedPipeHeldOpen || feed.fedParts < parts.size())
        return;
    if (ShownEnough(feed, screens))
        CloseFeed(feed);
}

// Whether the program has taken every byte fed to it.
bool AllTaken(const Feed& feed)
{
    int waiting = 0;
    return feed.window->fedOnTerminal || ioctl(feed.pipe, FIONREAD, &waiting) != 0 || waiting == 0;
}

// Whether the run waits in vain for the last part's text: the program took
// all its data and drew screen after screen without it. It says so, with
// the screen it drew last.
bool WaitsInVainForText(const Feed& feed, const TerminalRun& run)
{
    const std::vector<FedPart>& parts = feed.window->fed;
    if (feed.pipe < 0 || feed.fedParts == 0 || ShownEnough(feed, run.screensBefore) ||
        run.screensBefore.size() - feed.screensWhenFed <= MostScreensWithoutTheText || !AllTaken(feed))
        return false;
    ADD_FAILURE() << "the program drew " << MostScreensWithoutTheText << " screens without \""
                  << parts[feed.fedParts - 1].thenWaitFor << "\"; the last:\n"
                  << run.screensBefore.back();
    return true;
}

// The terminal holds the program's output back (TCOOFF), or lets it flow
// again (TCOON).
bool SetOutputFlow(int terminal, int action)
{
    const char* name = ptsname(terminal);
    int program = name != nullptr ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    bool set = program >= 0 && tcflow(program, action) == 0;
    if (program >= 0)
        close(program);
    return set;
}

// Once the program waits to write the output that the terminal holds back,
// a shell writes while it is stopped, or the window takes another size;
// then the output flows again.
bool DisturbWhileHeld(Emulator& emulator, int terminal, Shown& shown, pid_t program, const TerminalWindow& window)
{
    if (!WaitUntilWriting(program, HangDeadline()))
        return false;
    if (window.shellWhileHeld != nullptr &&
        !StopWhileAShellWrites(emulator, terminal, shown, program, window.shellWhileHeld))
        return false;
    if (window.heldResizeColumns > 0)
        Resize(emulator, terminal, window.heldResizeColumns, window.heldResizeRows);
    return SetOutputFlow(terminal, TCOON);
}

// The window takes each size at the prompt, the output held back where the
// window asks, the later sizes once the program waits to write; the screen
// once the program has drawn for the last and waits again.
std::string ScreenAfterResizes(Emulator& emulator, int terminal, Shown& shown, pid_t program,
                               const TerminalWindow& window)
{
    bool held = window.outputHeldAtPrompt;
    if (held && !SetOutputFlow(terminal, TCOOFF))
        return "the output could not be held";
    for (const auto& [columns, rows] : window.resizedAtPrompt) {
        Resize(emulator, terminal, columns, rows);
        if (held && !WaitUntilWriting(program, HangDeadline()))
            return "the program never waited to write";
    }
    if (held && !SetOutputFlow(terminal, TCOON))
        return "the output could not flow again";
    return ScreenOnceRedrawn(emulator, terminal, shown, program);
}

// Whether the program has drawn nothing for a while, asleep: it says so,
// with the screen as it stands.
bool IsIdle(const Shown& shown, pid_t pid, const Emulator& emulator)
{
    if (std::chrono::steady_clock::now() - shown.lastOutput < LongestIdle || !Asleep(pid))
        return false;
    std::fprintf(stderr, "the program has drawn nothing for %lld s; its screen:\n%s",
                 static_cast<long long>(LongestIdle.count()), Text(emulator).c_str());
    return true;
}

} // namespace

const char FedDescriptorPath[] = "/dev/fd/9";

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
    TerminalRun run{-1, 0, "", "", "", 0, 0, false, 0, {}, {}};
    // Before the program starts, so that no time of its own comes earlier.
    auto start = std::chrono::steady_clock::now();
    bool fedPipe = !window.fed.empty() && !window.fedOnTerminal;
    int fed[2] = {-1, -1};
    if (fedPipe && pipe(fed) != 0) {
        run.screen = "pipe failed";
        return run;
    }
    int terminal;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid < 0) {
        run.screen = "forkpty failed";
        return run;
    }
    if (pid == 0) {
        if (fed[1] >= 0)
            close(fed[1]);
        StartInTerminal(argv, window, fed[0]);
    }
    if (fed[0] >= 0)
        close(fed[0]);
    // A program that ended before its data came must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    Feed feed{&window, window.fedOnTerminal && !window.fed.empty() ? terminal : fed[1], pid, 0, 0};

    Emulator emulator{vterm_new(window.rows, window.columns), nullptr, window.columns, window.rows};
    vterm_set_utf8(emulator.terminal, 1);
    emulator.screen = vterm_obtain_screen(emulator.terminal);
    vterm_screen_reset(emulator.screen, 1);
    vterm_input_write(emulator.terminal, window.earlier, std::strlen(window.earlier));

    Shown shown{&run, start, false};
    // What cannot be typed leaves the screen as it stands.
    bool typed = *window.typed == '\0' || write(terminal, window.typed, std::strlen(window.typed)) >= 0;
    if (window.outputHeld && !DisturbWhileHeld(emulator, terminal, shown, pid, window))
        ADD_FAILURE() << "the program never waited to write, or could not be disturbed";
    Deadline deadline = HangDeadline();
    while (typed && std::chrono::steady_clock::now() < deadline) {
        typed = FeedOn(feed, emulator, terminal, shown);
        if (!TakeOutput(emulator, terminal, shown, 100))
            break;
        std::string text = Text(emulator);
        bool promptShown = !shown.answered && PromptShown(text);
        if (!shown.answered && !promptShown && (run.screensBefore.empty() || run.screensBefore.back() != text)) {
            run.screensBefore.push_back(text);
            run.secondsBefore.push_back(std::chrono::duration<double>(shown.lastOutput - start).count());
        }
        EndFeedWhenShown(feed, run.screensBefore);
        if (WaitsInVainForText(feed, run) || IsIdle(shown, pid, emulator))
            break;
        if (promptShown) {
            run.screen = text;
            run.waitedAtPrompt = WaitUntilAsleep(pid, deadline);
            if (window.shellWhileStoppedAtPrompt != nullptr)
                run.screen = StopWhileAShellWrites(emulator, terminal, shown, pid, window.shellWhileStoppedAtPrompt)
                                 ? ScreenOnceRedrawn(emulator, terminal, shown, pid)
                                 : "the program could not be stopped";
            if (!window.resizedAtPrompt.empty())
                run.screen = ScreenAfterResizes(emulator, terminal, shown, pid, window);
            if (window.writtenAtPrompt != nullptr) {
                vterm_input_write(emulator.terminal, window.writtenAtPrompt, std::strlen(window.writtenAtPrompt));
                run.screen = kill(pid, SIGWINCH) == 0 ? ScreenOnceRedrawn(emulator, terminal, shown, pid)
                                                      : "no SIGWINCH could be sent";
            }
            if (window.nonBlocking)
                run.cpuSecondsWaiting = CostOfWaiting(pid);
            std::size_t length = std::strlen(window.answer);
            if (window.signalAtPrompt != 0)
                shown.answered = kill(pid, window.signalAtPrompt) == 0;
            else
                shown.answered = length == 0 || write(terminal, window.answer, length) > 0;
            shown.lastOutput = std::chrono::steady_clock::now();
        }
    }
    if (!shown.answered)
        run.screen = Text(emulator);
    run.finalScreen = Text(emulator);
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(emulator.terminal), &cursor);
    run.finalRow = cursor.row;
    run.finalColumn = cursor.col;
    CloseFeed(feed);
    kill(pid, SIGKILL);
    run.status = ExitStatus(pid, &run.signal);
    close(terminal);
    vterm_free(emulator.terminal);
    return run;
}
