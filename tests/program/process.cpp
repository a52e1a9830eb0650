#include "process.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Only a guard against a program that hangs; a run takes milliseconds.
constexpr auto HangLimit = std::chrono::seconds(20);

// The milliseconds left until the deadline, for poll.
int MillisecondsLeft(Deadline deadline)
{
    // The cast drops fractions, so less than a millisecond left gives 0 and poll returns at once.
    // A deadline already past must also give 0: poll takes a negative timeout as a wait without
    // end.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The process and the processes it started, and theirs.
std::vector<std::string> ProcessTree(pid_t pid)
{
    // The list grows while the loop walks it, so children found at one position are visited later
    // for their own children. It goes by index because push_back may move the elements. A process
    // that has ended since it was listed stays in the list but adds nothing.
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
    // One line; a process that ends while it is read fails the read
    // (ESRCH), which getline takes as the end, as it must not throw.
    std::ifstream stat(path);
    std::string text;
    std::getline(stat, text);
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::vector<std::string> after;
    for (std::string field; fields >> field;)
        after.push_back(field);
    return after;
}

// The CPU time of the process and of those it started, so far.
double CpuSeconds(pid_t pid)
{
    double ticks = 0;
    for (const std::string& process : ProcessTree(pid)) {
        // utime and stime, the 14th and 15th fields.
        std::vector<std::string> fields = StatFields("/proc/" + process + "/stat");
        // The list starts at the 3rd field, the state, so the 14th is at index 11 and the 15th at
        // 12. A process that has vanished gives no fields and is passed over.
        if (fields.size() > 12)
            ticks += std::stod(fields[11]) + std::stod(fields[12]);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Windows' line ends as Unix writes them; a line end without its CR stands
// out.
std::string UnixLineEnds(const std::string& text)
{
    // For example, "a\r\nb\n" becomes "a\nb[LF without CR]\n", which then fails a comparison with
    // the expected text. A CR that no LF follows is kept.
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

} // namespace

Deadline HangDeadline()
{
    return std::chrono::steady_clock::now() + HangLimit;
}

// True if every thread of every process in the tree is in state S at the moment it is looked at. A
// thread that runs, has ended or can no longer be read counts as not asleep, so a doubtful look
// makes the caller look again.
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

bool WaitUntilAsleep(pid_t pid, Deadline deadline)
{
    for (;;) {
        siginfo_t ended{};
        // WNOWAIT leaves an ended child to be reaped by ExitStatus, which would otherwise lose its
        // status. With WNOHANG, a child still running gives 0 and leaves si_pid at the zero set
        // above, so a nonzero si_pid means that it has ended.
        if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0)
            return false;
        if (Asleep(pid))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

namespace {

// Whether the process's first thread waits in a write; true where the
// system does not tell.
bool WaitsInAWrite(pid_t pid)
{
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long number;
    return !(syscall >> number) || number == SYS_write;
}

} // namespace

bool WaitUntilWriting(pid_t pid, Deadline deadline)
{
    while (WaitUntilAsleep(pid, deadline)) {
        if (WaitsInAWrite(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool WaitUntilStopped(pid_t pid, Deadline deadline)
{
    for (;;) {
        siginfo_t changed{};
        if (waitid(P_PID, static_cast<id_t>(pid), &changed, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) != 0)
            return false;
        if (changed.si_pid != 0)
            return changed.si_code == CLD_STOPPED;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The CPU seconds used during WaitingTime once the program has gone to sleep. A wait that sleeps
// costs next to nothing, while one that polls in a loop costs about the whole time. The result of
// the wait is not looked at: an ended child is still unreaped, and its times stand still.
double CostOfWaiting(pid_t pid)
{
    WaitUntilAsleep(pid, HangDeadline());
    double before = CpuSeconds(pid);
    std::this_thread::sleep_for(WaitingTime);
    return CpuSeconds(pid) - before;
}

const char* Program()
{
    const char* program = std::getenv("LETTERCHART_PROGRAM");
    return program != nullptr ? program : LETTERCHART_EXECUTABLE;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged until execv.
// The null at the end is what tells execv where the arguments stop.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments, const char* program)
{
    std::vector<char*> vector{const_cast<char*>(program)};
    for (const std::string& argument : arguments)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    return vector;
}

int ExitStatus(pid_t pid, int* signal)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    if (signal != nullptr)
        *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int OpenInChild(const char* path, int flags)
{
    int descriptor = open(path, flags, 0644);
    if (descriptor < 0) {
        // StartRedirected opens its files before it replaces descriptor 2, so this goes to the
        // test's own standard error and not into the run's errors. _exit skips the exit handlers
        // and stdio buffers copied from the parent, which would otherwise run or be written twice.
        perror(path);
        _exit(126);
    }
    return descriptor;
}

int PipeHolding(const std::string& bytes)
{
    int ends[2];
    // Nobody reads yet, so the bytes must fit in the pipe or this write blocks. Longer input goes
    // by inputWhenWaiting, where the parent writes while the program reads.
    if (pipe(ends) != 0 || write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        perror("a pipe of the input");
        _exit(126);
    }
    close(ends[1]);
    return ends[0];
}

namespace {

void Limit(int resource, std::size_t bytes)
{
    // The hard limit is lowered with the soft one, so that an ordinary process cannot raise it
    // again.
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
    // With CPUs 2, 5 and 7 usable and two asked for, 2 and 5 are held. If fewer are usable than
    // asked for, all of them are.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
        if (CPU_ISSET(cpu, &usable)) {
            CPU_SET(cpu, &held);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof held, &held);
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
    // The pipe must be non-blocking already, since the loop ends when a write is refused. The
    // caller needs the count to cut these zero bytes from the output.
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
    // An ignored signal stays ignored across execv, and an earlier run may have made this process
    // ignore SIGPIPE; the program must start with the default.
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
        // Root is exempt from this limit, so the child gives up root first, and the group before
        // the user, because after setuid it may no longer change groups. The new user may lack the
        // right to run the program; NotStarted tells the test that apart from a failed run.
        Limit(RLIMIT_NPROC, 1);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(NotStarted);
        if (access(argv[0], X_OK) != 0)
            _exit(NotStarted);
    }
    execv(argv[0], argv.data());
    _exit(127);
}

// Writes the bytes to the pipe, which the program reads, until the deadline.
bool WriteUntil(int pipe, const std::string& bytes, Deadline deadline)
{
    // Without this, a write larger than the room left would block past the deadline. Now it writes
    // what fits, and poll waits for more room.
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
    // The timeout of 0 makes this a look without waiting; nothing there, an end and an error all
    // give 0.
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
    // Both pipes are watched together, because a program blocked on a full error pipe would never
    // end its output. A descriptor set to -1 is ignored by poll and marks a pipe that has ended. A
    // closed pipe sets revents even without data, and the read then gives 0.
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
    // The flag belongs to the open pipe and not to the descriptor, so the child inherits it; Fill,
    // just below, depends on it too.
    if (redirection.nonBlocking)
        fcntl(output[1], F_SETFL, O_NONBLOCK);
    std::size_t filled = redirection.fullAtStart ? Fill(output[1]) : 0;
    std::vector<char*> argv = ArgumentVector(arguments, program);
    pid_t pid = fork();
    if (pid == 0) {
        // The child's own copy of the write end would keep its input from ever ending.
        if (inputFromTest)
            close(input[1]);
        StartRedirected(argv, redirection, output[1], errors[1], input[0]);
    }
    // The parent must drop its write ends, or ReadUntil would wait for an end of the pipes that
    // could not come while it holds them itself.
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
    // Closed after the reading is over, so that the program sees an input that stays open and
    // empty for its whole run.
    if (redirection.inputHeldOpen)
        close(input[1]);
    close(output[0]);
    close(errors[0]);
    // A pipe gives bytes back in the order they went in, so the filling stands before anything the
    // program wrote.
    run.output.erase(0, filled);
    run.status = ExitStatus(pid);
    return run;
}

} // namespace

std::vector<std::string> ReadFault(const std::string& fault)
{
    return {"LD_PRELOAD=" LETTERCHART_READ_FAULTS, fault};
}

bool ProgramIsForWindows()
{
    const char* system = std::getenv("LETTERCHART_PROGRAM_SYSTEM");
    return system != nullptr && std::strcmp(system, "windows") == 0;
}

RedirectedRun RunRedirected(const std::vector<std::string>& arguments, const Redirection& redirection)
{
    // Another program, such as cat, is left out of the line end conversion, which concerns the
    // tested program alone.
    if (redirection.program != nullptr)
        return RunProgramRedirected(redirection.program, arguments, redirection);
    RedirectedRun run = RunProgramRedirected(Program(), arguments, redirection);
    if (ProgramIsForWindows()) {
        run.output = UnixLineEnds(run.output);
        run.errors = UnixLineEnds(run.errors);
    }
    return run;
}

// Passes over both LETTERCHART_PROGRAM and the redirection's own program, and leaves line ends as
// they were written.
RedirectedRun RunThisBuild(const std::vector<std::string>& arguments, const Redirection& redirection)
{
    return RunProgramRedirected(LETTERCHART_EXECUTABLE, arguments, redirection);
}
