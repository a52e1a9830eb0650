// What showing the work costs: letterchart counts standard input fed at a
// fixed rate, once with its output on a pseudo-terminal, where it draws the
// chart so far and how far it has got four times a second, and once
// redirected to /dev/null, where it shows nothing; the rounds alternate, and
// each run's CPU time (user and system, from wait4 in the process that
// started it, as a shell would) is printed beside the other's, then the
// medians of the rounds. A baseline, such as an earlier build, runs on a
// terminal beside them.
//
//   letterchart_progress_cost PROGRAM RATE SECONDS ROUNDS [BASELINE]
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

// A run's CPU time, user and system together: the system splits the two
// by samples, which a run that sleeps most of the time hardly gets.
double CpuSeconds(const rusage& usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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
void Feed(pid_t pid, int pipe, int terminal, long rate, int seconds)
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
    while (waitpid(pid, &status, WNOHANG) == 0) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, terminal < 0 ? 0 : 1, 10) > 0)
            Drain(terminal, tail, answered);
    }
}

// In the process that stands for the shell: the program in a process of
// its own, as a shell starts it (on a terminal, the shell leads the session
// and pays for ending it), and its usage sent back to the benchmark.
[[noreturn]] void RunAsShellWould(const char* program, bool onTerminal, int data, int usageReport)
{
    pid_t pid = fork();
    if (pid == 0) {
        dup2(data, 0);
        close(data);
        if (!onTerminal)
            dup2(open("/dev/null", O_WRONLY), 1);
        setenv("TERM", "xterm", 1);
        execl(program, program, "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(data);
    int status;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    _exit(write(usageReport, &usage, sizeof usage) == sizeof usage ? 0 : 1);
}

rusage Run(const char* program, bool onTerminal, long rate, int seconds)
{
    int data[2], usageReport[2];
    if (pipe(data) != 0 || pipe(usageReport) != 0)
        std::exit(1);
    int terminal = -1;
    winsize size{24, 80, 0, 0};
    pid_t pid = onTerminal ? forkpty(&terminal, nullptr, nullptr, &size) : fork();
    if (pid == 0) {
        close(data[1]);
        close(usageReport[0]);
        RunAsShellWould(program, onTerminal, data[0], usageReport[1]);
    }
    close(data[0]);
    close(usageReport[1]);
    Feed(pid, data[1], terminal, rate, seconds);
    rusage usage{};
    if (read(usageReport[0], &usage, sizeof usage) != sizeof usage)
        std::exit(1);
    close(usageReport[0]);
    if (terminal >= 0)
        close(terminal);
    return usage;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A program, and where its output goes.
struct Setting {
    const char* name;
    const char* program;
    bool onTerminal;
};

void PrintRow(const std::string& round, const std::vector<double>& seconds)
{
    std::printf("| %s |", round.c_str());
    for (double cpu : seconds)
        std::printf(" %.1f ms |", 1000 * cpu);
    std::printf("\n");
    std::fflush(stdout);
}

void PrintDifference(const Setting& setting, double cpu, const Setting& against, double base, int seconds)
{
    std::printf("%s against %s: %+.1f ms, %+.2f %% of its CPU time, %+.3f %% of the run's time\n", setting.name,
                against.name, 1000 * (cpu - base), 100 * (cpu - base) / base, 100 * (cpu - base) / seconds);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5 && argc != 6)
        return 1;
    long rate = std::atol(argv[2]);
    int seconds = std::atoi(argv[3]), rounds = std::atoi(argv[4]);
    std::vector<Setting> settings = {{"on a terminal", argv[1], true}, {"redirected", argv[1], false}};
    if (argc == 6)
        settings.push_back({"the baseline on a terminal", argv[5], true});
    std::signal(SIGPIPE, SIG_IGN);
    FillEnglishText(text, sizeof text, 1);
    std::string header = "| round |", rule = "|---|";
    for (const Setting& setting : settings) {
        header += std::string(" CPU ") + setting.name + " |";
        rule += "---|";
    }
    std::printf("%s\n%s\n", header.c_str(), rule.c_str());
    std::vector<std::vector<double>> cpu(settings.size());
    // Each round starts one further along the settings than the last, so
    // that what the first run of a round pays or leaves behind falls on
    // each alike.
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> row(settings.size());
        for (std::size_t turn = 0; turn < settings.size(); ++turn) {
            std::size_t at = (turn + static_cast<std::size_t>(round)) % settings.size();
            row[at] = CpuSeconds(Run(settings[at].program, settings[at].onTerminal, rate, seconds));
        }
        for (std::size_t at = 0; at < settings.size(); ++at)
            cpu[at].push_back(row[at]);
        PrintRow(std::to_string(round + 1), row);
    }
    std::vector<double> medians;
    for (const std::vector<double>& times : cpu)
        medians.push_back(Median(times));
    PrintRow("median", medians);
    std::printf("\n");
    for (std::size_t at = 1; at < settings.size(); ++at)
        PrintDifference(settings[0], medians[0], settings[at], medians[at], seconds);
    return 0;
}
