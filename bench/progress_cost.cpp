// What showing the work costs: letterchart counts standard input fed at a
// fixed rate, once with its output on a pseudo-terminal, where it draws the
// chart so far and how far it has got four times a second, and once
// redirected to /dev/null, where it shows nothing; the rounds alternate, and
// each run's CPU time (user and system, from wait4) is printed beside the
// other's, then the medians of the rounds.
//
//   letterchart_progress_cost PROGRAM RATE SECONDS ROUNDS
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/sizes.h"
#include "english_text.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Tick = std::chrono::milliseconds(10);

unsigned char text[1_MiB];

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// A run's CPU time, user and system.
struct CpuTime {
    double user;
    double system;
};

CpuTime CpuTimeOf(const rusage& usage)
{
    return {Seconds(usage.ru_utime), Seconds(usage.ru_stime)};
}

// Reads what the terminal shows, if anything, and answers the prompt once it
// stands there.
void Drain(int terminal, std::string& tail, bool& answered)
{
    if (terminal < 0)
        return;
    char buffer[65536];
    ssize_t length = read(terminal, buffer, sizeof buffer);
    if (length <= 0)
        return;
    tail.append(buffer, static_cast<std::size_t>(length));
    if (tail.size() > 4096)
        tail.erase(0, tail.size() - 4096);
    if (!answered && tail.find("Continue .....") != std::string::npos)
        answered = write(terminal, "\r", 1) == 1;
}

// Feeds the pipe rate bytes a second, a hundredth at a time, for the seconds
// given, reading the terminal meanwhile; then closes it and waits for the
// end of the run.
rusage Feed(pid_t pid, int pipe, int terminal, long rate, int seconds)
{
    std::string tail;
    bool answered = false;
    std::size_t at = 0;
    Clock::time_point start = Clock::now(), next = start;
    for (; next < start + std::chrono::seconds(seconds); next += Tick) {
        for (long left = rate / 100; left > 0;) {
            std::size_t part =
                static_cast<std::size_t>(left) < sizeof text - at ? static_cast<std::size_t>(left) : sizeof text - at;
            ssize_t written = write(pipe, text + at, part);
            if (written <= 0)
                break;
            left -= written;
            at = (at + static_cast<std::size_t>(written)) % sizeof text;
        }
        for (Clock::time_point now; (now = Clock::now()) < next;) {
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
            pollfd ready{terminal, POLLIN, 0};
            if (poll(&ready, terminal < 0 ? 0 : 1, static_cast<int>(wait) + 1) > 0)
                Drain(terminal, tail, answered);
        }
    }
    close(pipe);
    int status;
    rusage usage{};
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, terminal < 0 ? 0 : 1, 10) > 0)
            Drain(terminal, tail, answered);
    }
    return usage;
}

rusage Run(const char* program, bool onTerminal, long rate, int seconds)
{
    int ends[2];
    if (pipe(ends) != 0)
        std::exit(1);
    int terminal = -1;
    winsize size{24, 80, 0, 0};
    pid_t pid = onTerminal ? forkpty(&terminal, nullptr, nullptr, &size) : fork();
    if (pid == 0) {
        dup2(ends[0], 0);
        close(ends[0]);
        close(ends[1]);
        if (!onTerminal)
            dup2(open("/dev/null", O_WRONLY), 1);
        setenv("TERM", "xterm", 1);
        execl(program, program, "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[0]);
    return Feed(pid, ends[1], terminal, rate, seconds);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintRow(const char* round, CpuTime shown, CpuTime redirected, int seconds)
{
    double difference = shown.user + shown.system - redirected.user - redirected.system;
    std::printf("| %s | %.1f + %.1f ms | %.1f + %.1f ms | %+.1f ms | %+.2f %% | %+.3f %% |\n", round, 1000 * shown.user,
                1000 * shown.system, 1000 * redirected.user, 1000 * redirected.system, 1000 * difference,
                100 * difference / (redirected.user + redirected.system), 100 * difference / seconds);
    std::fflush(stdout);
}

CpuTime Median(const std::vector<CpuTime>& times)
{
    std::vector<double> user, system;
    for (const CpuTime& time : times) {
        user.push_back(time.user);
        system.push_back(time.system);
    }
    return {Median(user), Median(system)};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5)
        return 1;
    long rate = std::atol(argv[2]);
    int seconds = std::atoi(argv[3]), rounds = std::atoi(argv[4]);
    std::signal(SIGPIPE, SIG_IGN);
    FillEnglishText(text, sizeof text, 1);
    std::printf("| round | CPU on a terminal, user + system | CPU redirected | difference | against the redirected"
                " CPU | against the run's time |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::vector<CpuTime> shown, redirected;
    // Each round starts with the other run than the last, so that what the
    // first run of a pair pays or leaves behind falls on both alike.
    for (int round = 1; round <= rounds; ++round) {
        bool terminalFirst = round % 2 != 0;
        CpuTime first = CpuTimeOf(Run(argv[1], terminalFirst, rate, seconds));
        CpuTime second = CpuTimeOf(Run(argv[1], !terminalFirst, rate, seconds));
        shown.push_back(terminalFirst ? first : second);
        redirected.push_back(terminalFirst ? second : first);
        PrintRow(std::to_string(round).c_str(), shown.back(), redirected.back(), seconds);
    }
    PrintRow("median", Median(shown), Median(redirected), seconds);
    return 0;
}
