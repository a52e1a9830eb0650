#include "program.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "screens.h"

namespace {

// Only a guard against a program that hangs; a run takes milliseconds.
constexpr auto HangLimit = std::chrono::seconds(20);

using Deadline = std::chrono::steady_clock::time_point;

Deadline HangDeadline()
{
    return std::chrono::steady_clock::now() + HangLimit;
}

// The milliseconds left until the deadline, for poll.
int MillisecondsLeft(Deadline deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The process and the processes it started, and theirs.
std::vector<std::string> ProcessTree(pid_t pid)
{
    std::vector<std::string> tree{std::to_string(pid)};
    for (std::size_t at = 0; at < tree.size(); ++at) {
        DIR* tasks = opendir(("/proc/" + tree[at] + "/task").c_str());
        if (tasks == nullptr)
            continue;
        while (dirent* task = readdir(tasks)) {
            std::ifstream children("/proc/" + tree[at] + "/task/" + task->d_name + "/children");
            for (std::string child; children >> child;)
                tree.push_back(child);
        }
        closedir(tasks);
    }
    return tree;
}

// The fields of /proc/PID/stat or /proc/PID/task/TID/stat from the state
// on, after the name in parentheses, which may hold blanks.
std::vector<std::string> StatFields(const std::string& path)
{
    std::ifstream stat(path);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::vector<std::string> after;
    for (std::string field; fields >> field;)
        after.push_back(field);
    return after;
}

// Whether every thread of the process and of those it started sleeps, as
// in a wait for its input or its output; false once it has ended.
bool Asleep(pid_t pid)
{
    for (const std::string& process : ProcessTree(pid)) {
        DIR* tasks = opendir(("/proc/" + process + "/task").c_str());
        if (tasks == nullptr)
            return false;
        bool sleeping = true;
        while (dirent* task = readdir(tasks)) {
            if (task->d_name[0] == '.')
                continue;
            std::vector<std::string> fields = StatFields("/proc/" + process + "/task/" + task->d_name + "/stat");
            sleeping = sleeping && !fields.empty() && fields[0] == "S";
        }
        closedir(tasks);
        if (!sleeping)
            return false;
    }
    return true;
}

// The CPU time of the process and of those it started, so far.
double CpuSeconds(pid_t pid)
{
    double ticks = 0;
    for (const std::string& process : ProcessTree(pid)) {
        // utime and stime, the 14th and 15th fields.
        std::vector<std::string> fields = StatFields("/proc/" + process + "/stat");
        if (fields.size() > 12)
            ticks += std::stod(fields[11]) + std::stod(fields[12]);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits until the program sleeps, as it does once it waits for the test;
// false where it ended first, or never slept before the deadline.
bool WaitUntilAsleep(pid_t pid, Deadline deadline)
{
    for (;;) {
        siginfo_t ended{};
        if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0)
            return false;
        if (Asleep(pid))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Once the program waits, holds it waiting for WaitingTime and returns the
// CPU time that cost it.
double CostOfWaiting(pid_t pid)
{
    WaitUntilAsleep(pid, HangDeadline());
    double before = CpuSeconds(pid);
    std::this_thread::sleep_for(WaitingTime);
    return CpuSeconds(pid) - before;
}

// The program built beside the tests, or, for a build for another machine,
// the command that runs that one (named by LETTERCHART_PROGRAM).
const char* Program()
{
    const char* program = std::getenv("LETTERCHART_PROGRAM");
    return program != nullptr ? program : LETTERCHART_EXECUTABLE;
}

// Windows' line ends as Unix writes them; a line end without its CR stands
// out.
std::string UnixLineEnds(const std::string& text)
{
    std::string lines;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            continue;
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))
            lines += "[LF without CR]";
        lines += text[at];
    }
    return lines;
}

std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments, const char* program = Program())
{
    std::vector<char*> vector{const_cast<char*>(program)};
    for (const std::string& argument : arguments)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    return vector;
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Limit(int resource, std::size_t bytes)
{
    rlimit limit{bytes, bytes};
    setrlimit(resource, &limit);
}

// Holds this process to the first cpus of the CPUs it may run on.
void HoldToCpus(int cpus)
{
    cpu_set_t usable, held;
    CPU_ZERO(&held);
    if (sched_getaffinity(0, sizeof usable, &usable) != 0)
        return;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
        if (CPU_ISSET(cpu, &usable)) {
            CPU_SET(cpu, &held);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof held, &held);
}

// In the child: a file opened as asked, or the end of the child, which
// must not run the program on the wrong input or output.
int OpenInChild(const char* path, int flags)
{
    int descriptor = open(path, flags, 0644);
    if (descriptor < 0) {
        perror(path);
        _exit(126);
    }
    return descriptor;
}

// In the child: a pipe's reading end that holds the bytes, its writing end
// closed.
int PipeHolding(const std::string& bytes)
{
    int ends[2];
    if (pipe(ends) != 0 || write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        perror("a pipe of the input");
        _exit(126);
    }
    close(ends[1]);
    return ends[0];
}

// Standard input as the redirection asks, in the child.
void RedirectInput(const Redirection& redirection, int testInput)
{
    if (redirection.inputClosed) {
        close(0);
        return;
    }
    int input = testInput >= 0                     ? testInput
                : redirection.inputPath != nullptr ? OpenInChild(redirection.inputPath, O_RDONLY)
                                                   : PipeHolding(redirection.inputBytes);
    dup2(input, 0);
    if (redirection.inputOffset != 0)
        lseek(0, redirection.inputOffset, SEEK_SET);
    if (testInput >= 0 && redirection.inputWhenWaiting)
        fcntl(0, F_SETFL, O_NONBLOCK);
}

// Fills the pipe that refuses writes once full; returns how many bytes.
std::size_t Fill(int pipe)
{
    std::size_t filled = 0;
    char bytes[4096] = {};
    for (ssize_t written; (written = write(pipe, bytes, sizeof bytes)) > 0;)
        filled += static_cast<std::size_t>(written);
    return filled;
}

// In the child: standard output to the file or the pipe, errors to their
// pipe, input as asked, then the program.
[[noreturn]] void StartRedirected(std::vector<char*>& argv, const Redirection& redirection, int output, int errors,
                                  int testInput)
{
    int target =
        redirection.outputPath != nullptr ? OpenInChild(redirection.outputPath, O_WRONLY | O_CREAT | O_TRUNC) : output;
    RedirectInput(redirection, testInput);
    std::signal(SIGPIPE, SIG_DFL);
    dup2(target, 1);
    dup2(errors, 2);
    if (redirection.stackBytes != 0)
        Limit(RLIMIT_STACK, redirection.stackBytes);
    if (redirection.fixedAddresses)
        personality(ADDR_NO_RANDOMIZE);
    if (redirection.addressSpaceBytes != 0)
        Limit(RLIMIT_AS, redirection.addressSpaceBytes);
    if (redirection.noFileSize)
        Limit(RLIMIT_FSIZE, 0);
    if (redirection.cpus > 0)
        HoldToCpus(redirection.cpus);
    for (const std::string& variable : redirection.environment)
        putenv(const_cast<char*>(variable.c_str()));
    if (redirection.threadsRefused) {
        Limit(RLIMIT_NPROC, 1);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(NotStarted);
        if (access(argv[0], X_OK) != 0)
            _exit(NotStarted);
    }
    execv(argv[0], argv.data());
    _exit(127);
}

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

} // namespace

const char EarlierText[] = "$ ls\r\nbook.txt  notes.txt  letters.txt  a-much-longer-name-that-fills-the-row.txt\r\n"
                           "$ cat notes.txt\r\nA line, and another, and one more to fill the screen.\r\n"
                           "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\r\n"
                           "\x1b[12;30H$ letterchart";

std::vector<std::string> ReadFault(const std::string& fault)
{
    return {"LD_PRELOAD=" LETTERCHART_READ_FAULTS, fault};
}

namespace {

// Writes the bytes to the pipe, which the program reads, until the deadline.
bool WriteUntil(int pipe, const std::string& bytes, Deadline deadline)
{
    fcntl(pipe, F_SETFL, O_NONBLOCK);
    for (std::size_t written = 0; written < bytes.size();) {
        pollfd ready{pipe, POLLOUT, 0};
        if (poll(&ready, 1, MillisecondsLeft(deadline)) <= 0)
            return false;
        ssize_t length = write(pipe, bytes.data() + written, bytes.size() - written);
        if (length < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        written += length > 0 ? static_cast<std::size_t>(length) : 0;
    }
    return true;
}

// Reads what the pipe holds now, up to PIPE_BUF bytes, which leaves room
// for less than a write of the program's; how many bytes.
std::size_t ReadAtMostPipeBuf(int pipe, std::string& text)
{
    char buffer[PIPE_BUF];
    pollfd ready{pipe, POLLIN, 0};
    ssize_t length = poll(&ready, 1, 0) > 0 ? read(pipe, buffer, sizeof buffer) : 0;
    if (length <= 0)
        return 0;
    text.append(buffer, static_cast<std::size_t>(length));
    return static_cast<std::size_t>(length);
}

// Each time the program waits, takes PIPE_BUF bytes of its output, until it
// has ended or the deadline has passed.
void ReadSlowly(pid_t pid, int pipe, std::string& text, Deadline deadline)
{
    while (WaitUntilAsleep(pid, deadline))
        if (ReadAtMostPipeBuf(pipe, text) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Reads both pipes to their ends, or until the deadline; whether they ended.
bool ReadUntil(int output, std::string& outputText, int errors, std::string& errorsText, Deadline deadline)
{
    pollfd ends[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
    std::string* texts[2] = {&outputText, &errorsText};
    while (ends[0].fd >= 0 || ends[1].fd >= 0) {
        if (poll(ends, 2, MillisecondsLeft(deadline)) <= 0)
            return false;
        for (int end = 0; end < 2; ++end) {
            if (ends[end].fd < 0 || ends[end].revents == 0)
                continue;
            char buffer[4096];
            ssize_t length = read(ends[end].fd, buffer, sizeof buffer);
            if (length > 0)
                texts[end]->append(buffer, static_cast<std::size_t>(length));
            else
                ends[end].fd = -1;
        }
    }
    return true;
}

RedirectedRun RunProgramRedirected(const char* program, const std::vector<std::string>& arguments,
                                   const Redirection& redirection)
{
    int output[2] = {-1, -1}, errors[2] = {-1, -1}, input[2] = {-1, -1};
    bool inputFromTest = redirection.inputWhenWaiting || redirection.inputHeldOpen;
    if (pipe(output) != 0 || pipe(errors) != 0 || (inputFromTest && pipe(input) != 0)) {
        for (int end : {output[0], output[1], errors[0], errors[1], input[0], input[1]})
            if (end >= 0)
                close(end);
        return {-1, "", "pipe failed"};
    }
    if (redirection.nonBlocking)
        fcntl(output[1], F_SETFL, O_NONBLOCK);
    std::size_t filled = redirection.fullAtStart ? Fill(output[1]) : 0;
    std::vector<char*> argv = ArgumentVector(arguments, program);
    pid_t pid = fork();
    if (pid == 0) {
        if (inputFromTest)
            close(input[1]);
        StartRedirected(argv, redirection, output[1], errors[1], input[0]);
    }
    close(output[1]);
    close(errors[1]);
    if (inputFromTest)
        close(input[0]);
    if (pid < 0) {
        for (int end : {output[0], errors[0], input[1]})
            if (end >= 0)
                close(end);
        return {-1, "", "fork failed"};
    }
    RedirectedRun run;
    Deadline deadline = HangDeadline();
    bool ended = true;
    if (redirection.inputWhenWaiting || redirection.readWhenWaiting)
        run.cpuSecondsWaiting = CostOfWaiting(pid);
    if (redirection.inputWhenWaiting) {
        // A program that ended before its input came must not end the test.
        std::signal(SIGPIPE, SIG_IGN);
        ended = WriteUntil(input[1], redirection.inputBytes, deadline);
        close(input[1]);
    }
    if (redirection.readSlowly)
        ReadSlowly(pid, output[0], run.output, deadline);
    ended = ended && ReadUntil(output[0], run.output, errors[0], run.errors, deadline);
    if (!ended)
        kill(pid, SIGKILL);
    if (redirection.inputHeldOpen)
        close(input[1]);
    close(output[0]);
    close(errors[0]);
    run.output.erase(0, filled);
    run.status = ExitStatus(pid);
    return run;
}

} // namespace

bool ProgramIsForWindows()
{
    const char* system = std::getenv("LETTERCHART_PROGRAM_SYSTEM");
    return system != nullptr && std::strcmp(system, "windows") == 0;
}

RedirectedRun RunRedirected(const std::vector<std::string>& arguments, const Redirection& redirection)
{
    if (redirection.program != nullptr)
        return RunProgramRedirected(redirection.program, arguments, redirection);
    RedirectedRun run = RunProgramRedirected(Program(), arguments, redirection);
    if (ProgramIsForWindows()) {
        run.output = UnixLineEnds(run.output);
        run.errors = UnixLineEnds(run.errors);
    }
    return run;
}

RedirectedRun RunThisBuild(const std::vector<std::string>& arguments, const Redirection& redirection)
{
    return RunProgramRedirected(LETTERCHART_EXECUTABLE, arguments, redirection);
}

namespace {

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
