#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Runs of the built letterchart, as a user starts it, its output
// redirected; and what the runs under a terminal share of them.
struct RedirectedRun {
    int status;
    std::string output;
    std::string errors;
    // The CPU time that the program spent in WaitingTime of waiting, for
    // the pipe's room or its input; 0 where it did not wait.
    double cpuSecondsWaiting = 0;
};

// How long a run that waits for the test is held waiting, to measure what
// the wait costs: a wait that spins costs all of it, one that sleeps a few
// ticks of the clock, and some more under Wine, whose own threads wake
// meanwhile (0.11 s on 2 CPUs), whatever the load: the bound lies between,
// far from both.
constexpr std::chrono::seconds WaitingTime{1};
constexpr double MostCpuSecondsWaiting = 0.3;

struct Redirection {
    // Another program to run instead of letterchart, such as cat.
    const char* program = nullptr;
    // Standard output goes into this file; into a pipe when it is null.
    const char* outputPath = nullptr;
    // The pipe refuses writes instead of blocking them, and is read only
    // once the program waits for room; it may already be full when the
    // program starts.
    bool nonBlocking = false;
    bool readWhenWaiting = false;
    // Once it is read, the pipe is read PIPE_BUF bytes at a time, each once
    // the program waits for room again, as a slow reader takes it: a write
    // then goes only part of its way before it waits.
    bool readSlowly = false;
    bool fullAtStart = false;
    // Not a byte may be written to a file (ulimit -f 0).
    bool noFileSize = false;
    // The limits of the program's stack and address space; 0 leaves a limit
    // as it is.
    std::size_t stackBytes = 0;
    // The program's stack and libraries stand where they stood the last
    // time, not at random: a stack limit then works every time or never.
    bool fixedAddresses = false;
    std::size_t addressSpaceBytes = 0;
    // The system refuses the program every thread it would start: it runs
    // as a user who may have but one process (nobody, when the tests run as
    // root).
    bool threadsRefused = false;
    // The program runs on the first so many CPUs of the test's; 0 on all.
    int cpus = 0;
    // Set in the program's environment, as NAME=VALUE.
    std::vector<std::string> environment;
    // Standard input from this file, from where inputOffset stands, or,
    // where it is null, from a pipe that holds inputBytes.
    const char* inputPath = "/dev/null";
    long inputOffset = 0;
    std::string inputBytes;
    // The pipe is non-blocking, and its bytes come only once the program
    // waits for them.
    bool inputWhenWaiting = false;
    // The pipe stays open, empty, until the program has ended.
    bool inputHeldOpen = false;
    // Standard input is closed.
    bool inputClosed = false;
};

// Whether the program under test is built for Windows, as
// LETTERCHART_PROGRAM_SYSTEM=windows says beside LETTERCHART_PROGRAM: it
// ends its lines with CR LF, which RunRedirected reads as LF (marking a
// bare LF "[LF without CR]"), and its help points to README.txt in place of
// the manual page.
bool ProgramIsForWindows();

// The environment that loads read_faults.cpp into the program, with the
// fault given (NAME=VALUE, as that file names them).
std::vector<std::string> ReadFault(const std::string& fault);

// A test whose runs load the read shim (ReadFault) into the program: a
// sanitized build skips it, since the sanitizers' runtime must be the
// first library loaded.
class ReadShimmedTest : public testing::Test {
protected:
    void SetUp() override
    {
#if defined(LETTERCHART_SANITIZED)
        GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
    }
};

// The status of a program that could not be started as asked.
constexpr int NotStarted = 125;

// Standard input as asked; standard output redirected as asked.
RedirectedRun RunRedirected(const std::vector<std::string>& arguments, const Redirection& redirection = {});
// The same with the program built beside the tests, whichever program the
// others run: what another build's run must match.
RedirectedRun RunThisBuild(const std::vector<std::string>& arguments, const Redirection& redirection = {});

// What the runs under a terminal share of the process part.
using Deadline = std::chrono::steady_clock::time_point;
// The deadline that guards against a program that hangs.
Deadline HangDeadline();

// Whether every thread of the process and of those it started sleeps, as
// in a wait for its input or its output; false once it has ended.
bool Asleep(pid_t pid);

// Waits until the program sleeps, as it does once it waits for the test;
// false where it ended first, or never slept before the deadline.
bool WaitUntilAsleep(pid_t pid, Deadline deadline);

// Waits until the program sleeps in a write, as it does where the terminal
// holds its output back; where the system does not tell the call a process
// waits in, until it sleeps.
bool WaitUntilWriting(pid_t pid, Deadline deadline);

// Waits until the program is stopped (SIGSTOP); false where it ended
// first, or never stopped before the deadline.
bool WaitUntilStopped(pid_t pid, Deadline deadline);

// Once the program waits, holds it waiting for WaitingTime and returns the
// CPU time that cost it.
double CostOfWaiting(pid_t pid);

// The program built beside the tests, or, for a build for another machine,
// the command that runs that one (named by LETTERCHART_PROGRAM).
const char* Program();

// The program's argument vector for execv, its last element null.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments, const char* program = Program());
// How the child ended: its exit status, or 128 and the signal's number;
// where signal is given, it is set to the signal that ended the child, or
// 0 where it exited.
int ExitStatus(pid_t pid, int* signal = nullptr);

// In the child: a file opened as asked, or the end of the child, which
// must not run the program on the wrong input or output.
int OpenInChild(const char* path, int flags);

// In the child: a pipe's reading end that holds the bytes, its writing end
// closed.
int PipeHolding(const std::string& bytes);
