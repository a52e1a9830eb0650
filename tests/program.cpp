#include "program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "screens.h"

namespace {

// Only a guard against a program that hangs; a run takes milliseconds.
constexpr auto HangLimit = std::chrono::seconds(20);
// How long a program that does not wait at its prompt may take to end.
constexpr auto EndingTime = std::chrono::milliseconds(300);

// The program built beside the tests, or, for a build for another machine,
// the command that runs that one (named by LETTERCHART_PROGRAM).
const char* Program()
{
    const char* program = std::getenv("LETTERCHART_PROGRAM");
    return program != nullptr ? program : LETTERCHART_EXECUTABLE;
}

std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments)
{
    std::vector<char*> vector{const_cast<char*>(Program())};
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

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t length;
    while ((length = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(length));
    close(fd);
    return text;
}

void Limit(int resource, std::size_t bytes)
{
    if (bytes == 0)
        return;
    rlimit limit{bytes, bytes};
    setrlimit(resource, &limit);
}

// A pipe's reading end that holds the bytes, its writing end closed.
int PipeHolding(const std::string& bytes)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return -1;
    close(ends[1]);
    return ends[0];
}

// In the child: standard output to the file or the pipe, errors to their
// pipe, input as asked, then the program.
[[noreturn]] void StartRedirected(std::vector<char*>& argv, const Redirection& redirection, int output, int errors)
{
    int target = redirection.outputPath != nullptr
                     ? open(redirection.outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0644)
                     : output;
    dup2(redirection.inputPath != nullptr ? open(redirection.inputPath, O_RDONLY) : PipeHolding(redirection.inputBytes),
         0);
    dup2(target, 1);
    dup2(errors, 2);
    Limit(RLIMIT_STACK, redirection.stackBytes);
    Limit(RLIMIT_AS, redirection.addressSpaceBytes);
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

std::string TerminalText(VTermScreen* screen, const TerminalWindow& window)
{
    std::string rows;
    for (int row = 0; row < window.rows; ++row) {
        std::string line;
        for (int column = 0; column < window.columns; ++column) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            uint32_t character = cell.chars[0];
            line += character == 0 ? ' ' : character < 0x80 ? static_cast<char>(character) : '?';
        }
        line.erase(line.find_last_not_of(' ') + 1);
        rows += line + "\n";
    }
    return rows;
}

bool PromptShown(const std::string& screen)
{
    std::istringstream rows(screen);
    std::string row;
    while (std::getline(rows, row))
        if (row == PromptRow)
            return true;
    return false;
}

// In the child: the terminal's kind, and input from the terminal, from
// /dev/null or from a pipe, then the program.
[[noreturn]] void StartInTerminal(std::vector<char*>& argv, const TerminalWindow& window)
{
    if (window.kind != nullptr)
        setenv("TERM", window.kind, 1);
    else
        unsetenv("TERM");
    if (window.inputAtEnd)
        dup2(open("/dev/null", O_RDONLY), 0);
    if (window.pipedInput != nullptr)
        dup2(PipeHolding(window.pipedInput), 0);
    execv(argv[0], argv.data());
    _exit(127);
}

} // namespace

const char EarlierText[] =
    "$ ls\r\nbook.txt  notes.txt  letters.txt  a-much-longer-name-that-fills-the-row.txt\r\n"
    "$ cat notes.txt\r\nA line, and another, and one more to fill the screen.\r\n"
    "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\r\n"
    "\x1b[12;30H$ letterchart";

RedirectedRun RunRedirected(const std::vector<std::string>& arguments, const Redirection& redirection)
{
    int output[2], errors[2];
    if (pipe(output) != 0 || pipe(errors) != 0)
        return {-1, "", "pipe failed"};
    if (redirection.nonBlocking)
        fcntl(output[1], F_SETFL, O_NONBLOCK);
    std::vector<char*> argv = ArgumentVector(arguments);
    pid_t pid = fork();
    if (pid == 0)
        StartRedirected(argv, redirection, output[1], errors[1]);
    close(output[1]);
    close(errors[1]);
    if (pid < 0) {
        close(output[0]);
        close(errors[0]);
        return {-1, "", "fork failed"};
    }
    std::this_thread::sleep_for(redirection.readDelay);
    RedirectedRun run;
    run.output = ReadAll(output[0]);
    run.errors = ReadAll(errors[0]);
    run.status = ExitStatus(pid);
    return run;
}

TerminalRun RunInTerminal(const std::vector<std::string>& arguments, const TerminalWindow& window)
{
    std::vector<char*> argv = ArgumentVector(arguments);
    winsize size{};
    if (window.reportsSize)
        size = winsize{static_cast<unsigned short>(window.rows), static_cast<unsigned short>(window.columns), 0, 0};
    int terminal;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid < 0)
        return {-1, "forkpty failed", "", "", 0, 0, false};
    if (pid == 0)
        StartInTerminal(argv, window);

    VTerm* emulator = vterm_new(window.rows, window.columns);
    vterm_set_utf8(emulator, 1);
    VTermScreen* screen = vterm_obtain_screen(emulator);
    vterm_screen_reset(screen, 1);
    vterm_input_write(emulator, window.earlier, std::strlen(window.earlier));

    TerminalRun run{-1, "", "", "", 0, 0, false};
    if (*window.typed != '\0' && write(terminal, window.typed, std::strlen(window.typed)) < 0)
        return run;
    bool answered = false;
    auto deadline = std::chrono::steady_clock::now() + HangLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            char buffer[4096];
            ssize_t length = read(terminal, buffer, sizeof buffer);
            if (length <= 0)
                break;
            if (!answered)
                run.output.append(buffer, static_cast<std::size_t>(length));
            vterm_input_write(emulator, buffer, static_cast<std::size_t>(length));
        }
        if (!answered && PromptShown(TerminalText(screen, window))) {
            run.screen = TerminalText(screen, window);
            std::this_thread::sleep_for(EndingTime);
            siginfo_t ended{};
            run.waitedAtPrompt = waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                                 ended.si_pid == 0;
            std::size_t length = std::strlen(window.answer);
            answered = length == 0 || write(terminal, window.answer, length) > 0;
        }
    }
    if (!answered)
        run.screen = TerminalText(screen, window);
    run.finalScreen = TerminalText(screen, window);
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(emulator), &cursor);
    run.finalRow = cursor.row;
    run.finalColumn = cursor.col;
    kill(pid, SIGKILL);
    run.status = ExitStatus(pid);
    close(terminal);
    vterm_free(emulator);
    return run;
}
