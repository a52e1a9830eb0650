#include "program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstring>

#include "screens.h"

extern char** environ;

namespace {

const char Prompt[] = "..... Press 'ANY' Key To Continue .....";
// Only a guard against a program that hangs; a run takes milliseconds.
constexpr auto HangLimit = std::chrono::seconds(20);

std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments)
{
    std::vector<char*> vector{const_cast<char*>(LETTERCHART_EXECUTABLE)};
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

std::string TerminalText(VTermScreen* screen)
{
    std::string rows;
    for (int row = 0; row < TerminalRows; ++row) {
        std::string line;
        for (int column = 0; column < TerminalColumns; ++column) {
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
    std::string lastRow = screen.substr(screen.rfind('\n', screen.size() - 2) + 1);
    return lastRow == std::string(" ") + Prompt + "\n";
}

} // namespace

RedirectedRun RunRedirected(const std::vector<std::string>& arguments, const char* outputPath)
{
    int output[2], errors[2];
    if (pipe(output) != 0 || pipe(errors) != 0)
        return {-1, "", "pipe failed"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputPath != nullptr)
        posix_spawn_file_actions_addopen(&actions, 1, outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    for (int fd : {output[0], output[1], errors[0], errors[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    pid_t pid;
    std::vector<char*> argv = ArgumentVector(arguments);
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    close(errors[1]);
    if (spawned != 0) {
        close(output[0]);
        close(errors[0]);
        return {-1, "", std::strerror(spawned)};
    }
    RedirectedRun run;
    run.output = ReadAll(output[0]);
    run.errors = ReadAll(errors[0]);
    run.status = ExitStatus(pid);
    return run;
}

TerminalRun RunInTerminal(const std::vector<std::string>& arguments, bool inputAtEnd)
{
    std::vector<char*> argv = ArgumentVector(arguments);
    winsize size{TerminalRows, TerminalColumns, 0, 0};
    int terminal;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid < 0)
        return {-1, "forkpty failed"};
    if (pid == 0) {
        if (inputAtEnd)
            dup2(open("/dev/null", O_RDONLY), 0);
        execv(argv[0], argv.data());
        _exit(127);
    }

    VTerm* emulator = vterm_new(TerminalRows, TerminalColumns);
    vterm_set_utf8(emulator, 1);
    VTermScreen* screen = vterm_obtain_screen(emulator);
    vterm_screen_reset(screen, 1);

    TerminalRun run{-1, ""};
    bool answered = false;
    auto deadline = std::chrono::steady_clock::now() + HangLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            char buffer[4096];
            ssize_t length = read(terminal, buffer, sizeof buffer);
            if (length <= 0)
                break;
            vterm_input_write(emulator, buffer, static_cast<std::size_t>(length));
        }
        if (!answered && PromptShown(TerminalText(screen))) {
            run.screen = TerminalText(screen);
            answered = write(terminal, "\r", 1) == 1;
        }
    }
    if (!answered)
        run.screen = TerminalText(screen);
    kill(pid, SIGKILL);
    run.status = ExitStatus(pid);
    close(terminal);
    vterm_free(emulator);
    return run;
}
