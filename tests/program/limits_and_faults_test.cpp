// The program under limits of stack, address space, threads and file size,
// and where reads and writes fail.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/sizes.h"
#include "cases.h"
#include "fixtures.h"
#include "process.h"
#include "screens.h"

namespace {

// A file that several threads read, and its chart as a run without limits
// draws it.
struct LargeFile {
    std::string path;
    std::string chart;
};

const LargeFile& Large()
{
    static const LargeFile large = [] {
        std::vector<unsigned char> bytes = MixedBytesEndingAt(20_MiB, 23, {});
        std::string path = WriteFixture("limits", std::string(bytes.begin(), bytes.end()));
        return LargeFile{path, RunRedirected({path}).output};
    }();
    return large;
}

// Under a limit on memory, the chart that the run draws without it and
// status 0, or message 4 and status 1: never a signal.
testing::AssertionResult ChartOrWantOfMemory(const RedirectedRun& run, const std::string& path,
                                             const std::string& chart)
{
    if (run.status == 0 && run.output == chart)
        return testing::AssertionSuccess();
    if (run.status == 1 && run.output == "ERROR (No. 4): File (" + path + ") Could Not Be Read: Not Enough Memory\n")
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "status " << run.status << ", output " << run.output.substr(0, 200);
}

class LimitTest : public testing::Test {
protected:
    void SetUp() override
    {
#if defined(LETTERCHART_SANITIZED)
        GTEST_SKIP() << "the sanitizers' own memory does not fit such limits";
#endif
    }
};

// The smallest stack limit, in steps of a page, under which the program
// charts (or cat copies) the file, its addresses fixed.
std::size_t SmallestStackKiB(Redirection redirection, const std::string& path)
{
    redirection.fixedAddresses = true;
    for (std::size_t kib = 4; kib <= 1024; kib += 4) {
        redirection.stackBytes = kib * 1_KiB;
        if (RunRedirected({path}, redirection).status == 0)
            return kib;
    }
    return 0;
}

// The first thread's stack holds the arguments and the environment, and,
// where the system places it at random, up to a few KiB more: with the
// addresses fixed, a limit works every time or never. The program needs no
// more of it than cat does with 8 KiB more environment, for a small file
// and for one that several threads read.
TEST_F(LimitTest, NeedsNoMoreStackThanCatWithEightKiBMoreEnvironment)
{
    std::string small = WriteFixture("small_stack", "Bab");
    Redirection cat;
    cat.program = "/bin/cat";
    cat.environment = {"LETTERCHART_PADDING=" + std::string(8_KiB, 'x')};
    std::size_t kib = SmallestStackKiB(cat, small);
    ASSERT_GT(kib, 0u);
    Redirection redirection;
    redirection.fixedAddresses = true;
    redirection.stackBytes = kib * 1_KiB;
    RedirectedRun chart = RunRedirected({small}, redirection);
    EXPECT_EQ(chart.output, WorkedExampleRows) << kib << " KiB";
    EXPECT_EQ(chart.status, 0) << kib << " KiB";
    RedirectedRun large = RunRedirected({Large().path}, redirection);
    EXPECT_EQ(large.output, Large().chart) << kib << " KiB";
    EXPECT_EQ(large.status, 0) << kib << " KiB";
}

// From a limit too small to load the program up to one where every thread
// gets its stack and its block, every few pages: threads and blocks that
// cannot be had mean fewer threads.
TEST_F(LimitTest, DrawsTheChartOrSaysSoUnderEveryAddressSpaceLimit)
{
    int charts = 0;
    for (std::size_t kib = 2048; kib <= 12_MiB / 1_KiB; kib += 36) {
        Redirection redirection;
        redirection.addressSpaceBytes = kib * 1_KiB;
        RedirectedRun run = RunRedirected({Large().path}, redirection);
        // Too small a space to load the program at all.
        if (run.status == 127 && run.output.empty())
            continue;
        EXPECT_TRUE(ChartOrWantOfMemory(run, Large().path, Large().chart)) << kib << " KiB";
        charts += run.status == 0;
    }
    EXPECT_GT(charts, 0);
}

TEST_F(LimitTest, CountsOnOneThreadWhenThreadsAreRefused)
{
    Redirection redirection;
    redirection.threadsRefused = true;
    RedirectedRun run = RunRedirected({Large().path}, redirection);
    if (run.status == NotStarted)
        GTEST_SKIP() << "no user here may run the program with a single process";
    EXPECT_EQ(run.output, Large().chart);
    EXPECT_EQ(run.status, 0);
}

// Reads that fail as a failing disk or file system fails them. A read that
// fails is narrowed down to the byte that fails, so that every byte before
// it is read: a 0x1A before that byte ends the data, and the chart is the
// same on every number of CPUs.
constexpr std::size_t FaultyFileBytes = 20_MiB;

struct ReadFaultCase : NamedCase {
    // Where the data ends, at its one 0x1A (none where it is beyond the
    // file) or, where the fault ends it, at that byte.
    std::size_t end;
    std::string fault;
    // The data comes on standard input.
    bool onStandardInput = false;
    bool endMarked = true;
    std::size_t bytes = FaultyFileBytes;
};

// A file as the page cache holds it, and, out of it, on a disk that spins
// (read in turn) and on one that does not, where each read waits, so that
// the streams grow.
const struct FileReading {
    const char* name;
    std::vector<std::string> faults;
} ReadingsOfAFile[] = {
    {"cached", {}},
    {"spinning disk", {"LETTERCHART_FAULT_UNCACHED=1", "LETTERCHART_FAULT_DISK=1"}},
    {"streams", {"LETTERCHART_FAULT_UNCACHED=1", "LETTERCHART_FAULT_DISK=0", "LETTERCHART_FAULT_DELAY=1"}},
};

class ReadFaultTest : public ReadShimmedTest, public testing::WithParamInterface<ReadFaultCase> {};

TEST_P(ReadFaultTest, ReadsEveryByteBeforeTheFault)
{
    const ReadFaultCase& fault = GetParam();
    std::vector<unsigned char> bytes = MixedBytesEndingAt(fault.bytes, 31, {});
    std::string data(bytes.begin(), bytes.end());
    bool ends = fault.end < data.size();
    if (ends && fault.endMarked)
        data[fault.end] = '\x1a';
    std::string path = WriteFixture(fault.name, data);
    std::string named = fault.onStandardInput ? "-" : path;
    std::string expected =
        ends ? RunRedirected({WriteFixture(std::string(fault.name) + "_up_to_end", data.substr(0, fault.end))}).output
             : "ERROR (No. 3): File (" + named + ") Could Not Be Read\n";
    Redirection redirection = fault.onStandardInput ? InputFrom(path) : Redirection{};
    for (const FileReading& reading : ReadingsOfAFile) {
        redirection.environment = ReadFault(fault.fault);
        redirection.environment.insert(redirection.environment.end(), reading.faults.begin(), reading.faults.end());
        for (int cpus : {1, 2, 3, 4, 8, 9, 11, 15}) {
            redirection.cpus = cpus;
            RedirectedRun run = RunRedirected({named}, redirection);
            EXPECT_EQ(run.output, expected) << cpus << " CPUs, " << reading.name;
            EXPECT_EQ(run.status, ends ? 0 : 1) << cpus << " CPUs, " << reading.name;
        }
    }
}

std::string FaultAt(std::size_t byte)
{
    return "LETTERCHART_FAULT_AT=" + std::to_string(byte);
}

std::string EmptyAt(std::size_t byte)
{
    return "LETTERCHART_FAULT_EMPTY_AT=" + std::to_string(byte);
}

constexpr std::size_t NoEnd = SIZE_MAX;

const ReadFaultCase readFaults[] = {
    {{"EndJustBeforeTheFault"}, 9 * 1048576 + 70000, FaultAt(9 * 1048576 + 70001)},
    {{"EndInTheFaultsBlock"}, 9 * 1048576 + 3, FaultAt(9 * 1048576 + 200000)},
    {{"EndInAChunkBeforeTheFault"}, 4 * 1048576 + 3, FaultAt(13 * 1048576 + 5)},
    {{"FaultBeforeAnyEnd"}, NoEnd, FaultAt(13 * 1048576 + 5)},
    {{"FaultAtTheFirstByte"}, NoEnd, FaultAt(0)},
    {{"FaultOnStandardInput"}, NoEnd, FaultAt(7 * 1048576), true},
    {{"EndBeforeAFaultOnStandardInput"}, 7 * 1048576 - 1, FaultAt(7 * 1048576), true},
    // Read in turn, as a small file is.
    {{"EndJustBeforeTheFaultInASmallFile"}, 1000, FaultAt(1001), false, true, 1_MiB},
    // EAGAIN from a regular file, which no wait makes ready.
    {{"AgainOnARegularFile"}, NoEnd, "LETTERCHART_FAULT_AGAIN=1"},
    {{"AgainOnStandardInput"}, NoEnd, "LETTERCHART_FAULT_AGAIN=1", true},
    // A read that gives nothing before the file's end ends the data there.
    {{"EmptyReadInAMiddleChunk"}, 9 * 1048576 + 5, EmptyAt(9 * 1048576 + 5), false, false},
    {{"EmptyReadAtAChunksStart"}, 9 * 1048576, EmptyAt(9 * 1048576), false, false},
    {{"EmptyReadOnStandardInput"}, 9 * 1048576 + 5, EmptyAt(9 * 1048576 + 5), true, false},
    {{"EmptyReadInASmallFile"}, 1000, EmptyAt(1000), false, false, 1_MiB},
    // A file system that refuses to read by position: read in turn.
    {{"PositionedReadsInvalid"}, 5 * 1048576, "LETTERCHART_FAULT_POSITIONED=" + std::to_string(EINVAL)},
    {{"PositionedReadsNotSeekable"}, 5 * 1048576, "LETTERCHART_FAULT_POSITIONED=" + std::to_string(ESPIPE)},
};

INSTANTIATE_TEST_SUITE_P(Faults, ReadFaultTest, testing::ValuesIn(readFaults), CaseName<ReadFaultCase>);

// How the program reads a regular file, as the read shim logs it: a line
// for each call that asks for pages, each read and each thread started;
// and what it does where the shim refuses it memory.
struct LoggedCall {
    std::string name;
    std::string thread;
    long long offset;
    std::size_t length;
};

// The CPUs that a run held to so many gets: no more than this test has.
int CpusHeldTo(int cpus)
{
    cpu_set_t usable;
    int had = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
    return cpus < had ? cpus : had;
}

// The threads that read a file in the page cache in a run held to four
// CPUs: two for each that the run gets here; on one, the count's own
// thread alone.
std::size_t CachedThreadsOnFour()
{
    int held = CpusHeldTo(4);
    return held > 1 ? 2 * static_cast<std::size_t>(held) : 1;
}

// Whether the page at the offset is in the page cache.
bool PageIsCached(int descriptor, std::size_t offset)
{
    long pageBytes = sysconf(_SC_PAGESIZE);
    void* mapped = mmap(nullptr, static_cast<std::size_t>(pageBytes), PROT_READ, MAP_SHARED, descriptor,
                        static_cast<off_t>(offset));
    if (mapped == MAP_FAILED)
        return true;
    unsigned char resident = 0;
    bool cached = mincore(mapped, static_cast<std::size_t>(pageBytes), &resident) != 0 || (resident & 1) != 0;
    munmap(mapped, static_cast<std::size_t>(pageBytes));
    return cached;
}

class ReadShimTest : public ReadShimmedTest {
protected:
    // The calls in a run with the faults given, which ends with the status
    // given.
    static std::vector<LoggedCall> LoggedCalls(const std::string& path, int cpus,
                                               const std::vector<std::string>& faults = {}, int status = 0,
                                               std::string* output = nullptr)
    {
        std::string log = WriteFixture("read_log", "");
        Redirection redirection;
        redirection.environment = ReadFault("LETTERCHART_FAULT_LOG=" + log);
        redirection.environment.insert(redirection.environment.end(), faults.begin(), faults.end());
        redirection.cpus = cpus;
        RedirectedRun run = RunRedirected({path}, redirection);
        EXPECT_EQ(run.status, status);
        if (output != nullptr)
            *output = run.output;
        std::ifstream lines(log);
        std::vector<LoggedCall> calls;
        for (LoggedCall logged; lines >> logged.name >> logged.thread >> logged.offset >> logged.length;)
            calls.push_back(logged);
        return calls;
    }

    static std::vector<LoggedCall> CallsNamed(const std::vector<LoggedCall>& calls, const std::string& name)
    {
        std::vector<LoggedCall> named;
        for (const LoggedCall& call : calls)
            if (call.name == name)
                named.push_back(call);
        return named;
    }
};

// Not even the smallest block for reading in turn: message 4, at every CPU
// count.
TEST_F(ReadShimTest, SaysSoWhereNoBlockCanBeHad)
{
    std::string path = WriteFixture("no_memory", std::string(10000000, 'e'));
    Redirection redirection;
    redirection.environment = ReadFault("LETTERCHART_FAULT_NO_MEMORY=1");
    for (int cpus : {1, 4}) {
        redirection.cpus = cpus;
        RedirectedRun run = RunRedirected({path}, redirection);
        EXPECT_EQ(run.output, "ERROR (No. 4): File (" + path + ") Could Not Be Read: Not Enough Memory\n");
        EXPECT_EQ(run.status, 1);
    }
}

// Where no block larger than the least, 4 KiB, can be had, the file is
// read in turn in blocks of 4 KiB, on one CPU and on several.
TEST_F(ReadShimTest, ReadsInTheLeastBlockWhereOnlyItCanBeHad)
{
    std::vector<unsigned char> bytes = MixedBytesEndingAt(10000000, 43, {});
    std::string path = WriteFixture("least_block", std::string(bytes.begin(), bytes.end()));
    RedirectedRun expected = RunRedirected({path});
    Redirection redirection;
    redirection.environment = ReadFault("LETTERCHART_FAULT_LARGEST_BLOCK=" + std::to_string(4_KiB));
    for (int cpus : {1, 4}) {
        redirection.cpus = cpus;
        RedirectedRun run = RunRedirected({path}, redirection);
        EXPECT_EQ(run.output, expected.output) << cpus << " CPUs";
        EXPECT_EQ(run.status, 0) << cpus << " CPUs";
    }
}

// In the page cache, a file is read by a thread for each CPU or two, and on
// one CPU by the count's own thread in turn. Out of it, streams read it,
// each through a handle of its own: one at the start where the disk says
// it spins, a few elsewhere, and more while more read faster, as they do
// where each read waits (the shim's delay), on any number of CPUs, up to
// one for each 4 MiB of the file.
TEST_F(ReadShimTest, StartsTheThreadsThatPay)
{
    struct ThreadsCase {
        const char* name;
        std::vector<std::string> faults;
        int cpus;
        std::size_t leastThreads;
        std::size_t mostThreads;
        bool positioned;
    };
    const std::string Uncached = "LETTERCHART_FAULT_UNCACHED=1", Delayed = "LETTERCHART_FAULT_DELAY=1";
    const std::vector<std::string> Streams = {Uncached, "LETTERCHART_FAULT_DISK=0", Delayed};
    const std::vector<std::string> SpinningStreams = {Uncached, "LETTERCHART_FAULT_DISK=1", Delayed};
    const std::size_t Four = CachedThreadsOnFour();
    // A doubling from four, or two from one; one stream for each 4 MiB.
    const std::size_t Grown = 5, GrownFromOne = 3, Most = 10;
    const ThreadsCase cases[] = {
        {"cached, 1 CPU", {}, 1, 1, 1, false},
        {"cached, 4 CPUs", {}, 4, Four, Four, Four > 1},
        {"streams, 1 CPU", Streams, 1, Grown, Most, true},
        {"streams, 4 CPUs", Streams, 4, Grown, Most, true},
        {"streams of a spinning disk, 1 CPU", SpinningStreams, 1, GrownFromOne, Most, true},
        {"streams of a spinning disk, 4 CPUs", SpinningStreams, 4, GrownFromOne, Most, true},
    };
    std::string path = WriteFixture("threads", std::string(40_MiB, 'e'));
    for (const ThreadsCase& threads : cases) {
        std::vector<LoggedCall> log = LoggedCalls(path, threads.cpus, threads.faults);
        // The count runs on a thread of its own, its first reader.
        std::size_t started = CallsNamed(log, "thread").size();
        EXPECT_GE(started, threads.leastThreads) << threads.name;
        EXPECT_LE(started, threads.mostThreads) << threads.name;
        EXPECT_EQ(CallsNamed(log, "pread").empty(), !threads.positioned) << threads.name;
        bool streams = std::string(threads.name).rfind("streams", 0) == 0;
        EXPECT_EQ(CallsNamed(log, "reopen").size(), streams ? started - 1 : 0) << threads.name;
    }
}

// A fault in the file's data leaves the system's answers alone: a file on a
// disk that spins, failing at its first byte, is read by one stream, where
// a disk that does not spin starts a few. Those few may grow before the
// fault is met, where a stream that reads no fault ends an interval first.
TEST_F(ReadShimTest, AsksTheDiskWhateverFailsInTheFile)
{
    struct DiskCase {
        const char* spins;
        std::size_t leastThreads;
        std::size_t mostThreads;
    };
    constexpr std::size_t Size = 40_MiB;
    const DiskCase cases[] = {{"1", 1, 1}, {"0", 4, Size / 4_MiB}};
    std::string path = WriteFixture("failing_at_once", std::string(Size, 'e'));
    for (const DiskCase& disk : cases) {
        std::vector<LoggedCall> log = LoggedCalls(
            path, 4, {"LETTERCHART_FAULT_UNCACHED=1", std::string("LETTERCHART_FAULT_DISK=") + disk.spins, FaultAt(0)},
            1);
        std::size_t started = CallsNamed(log, "thread").size();
        EXPECT_GE(started, disk.leastThreads) << "spinning " << disk.spins;
        EXPECT_LE(started, disk.mostThreads) << "spinning " << disk.spins;
    }
}

// A file partly in the page cache, in stripes, as where another program
// read part of it: the stripes there are read by the page cache's readers,
// two a CPU, the others by streams, no reader reads both kinds, and the
// chart is that of the file; read again, all of it is in the page cache.
TEST_F(ReadShimTest, ReadsTheCachedStripesAtOnceAndTheOthersAsStreams)
{
    constexpr std::size_t Stripe = 4_MiB, Stripes = 10;
    const std::size_t Four = CachedThreadsOnFour();
    std::string path = WriteFixture("striped", std::string(Stripes * Stripe, 'e'));
    for (std::size_t keptOf : {2, 4}) {
        int descriptor = open(path.c_str(), O_RDONLY);
        ASSERT_GE(descriptor, 0);
        fdatasync(descriptor);
        for (std::size_t stripe = 0; stripe < Stripes; ++stripe)
            if (stripe % keptOf != 0)
                posix_fadvise(descriptor, static_cast<off_t>(stripe * Stripe), Stripe, POSIX_FADV_DONTNEED);
        bool gone = !PageIsCached(descriptor, Stripe);
        close(descriptor);
        if (!gone)
            GTEST_SKIP() << "this file system keeps the file's pages, or does not tell where they are";
        std::map<std::string, std::set<bool>> kindsOfThread;
        std::set<std::string> cacheReaders, streams;
        std::string output;
        std::vector<LoggedCall> log = LoggedCalls(path, 4, {"LETTERCHART_FAULT_DISK=1"}, 0, &output);
        EXPECT_EQ(output, RunRedirected({path}).output) << "1 stripe kept of " << keptOf;
        for (const LoggedCall& read : CallsNamed(log, "pread")) {
            // The last chunk's reader asks once more at the end, for a file
            // that grew.
            if (static_cast<std::size_t>(read.offset) >= Stripes * Stripe)
                continue;
            bool kept = static_cast<std::size_t>(read.offset) / Stripe % keptOf == 0;
            kindsOfThread[read.thread].insert(kept);
            (kept ? cacheReaders : streams).insert(read.thread);
        }
        for (const auto& thread : kindsOfThread)
            EXPECT_EQ(thread.second.size(), 1u) << "thread " << thread.first << ", 1 stripe kept of " << keptOf;
        EXPECT_GE(cacheReaders.size(), 1u) << "1 stripe kept of " << keptOf;
        EXPECT_LE(cacheReaders.size(), Four) << "1 stripe kept of " << keptOf;
        EXPECT_GE(streams.size(), 1u) << "1 stripe kept of " << keptOf;
        std::size_t dropped = Stripes - (Stripes + keptOf - 1) / keptOf;
        EXPECT_LE(streams.size(), dropped * Stripe / 4_MiB) << "1 stripe kept of " << keptOf;
        EXPECT_EQ(CallsNamed(LoggedCalls(path, 4, {"LETTERCHART_FAULT_DISK=1"}), "thread").size(), Four);
    }
}

// Each stream reads runs of the file in order, so that the system's
// read-ahead follows it: a thread's read starts where its last one ended
// but where it takes a new run. The runs are a share of what is left, down
// to a chunk near the end; taken a chunk at a time, each chunk would start
// one.
TEST_F(ReadShimTest, ReadsLongRunsInOrderOnEachStream)
{
    constexpr std::size_t Chunks = 40;
    std::string path = WriteFixture("runs", std::string(Chunks * 1_MiB, 'e'));
    std::vector<LoggedCall> reads = CallsNamed(
        LoggedCalls(path, 2, {"LETTERCHART_FAULT_UNCACHED=1", "LETTERCHART_FAULT_DISK=0", "LETTERCHART_FAULT_DELAY=1"}),
        "pread");
    std::map<std::string, long long> ends;
    std::size_t runs = 0;
    for (const LoggedCall& read : reads) {
        auto end = ends.find(read.thread);
        runs += end == ends.end() || end->second != read.offset;
        ends[read.thread] = read.offset + static_cast<long long>(read.length);
    }
    EXPECT_GT(runs, 0u);
    EXPECT_LE(runs, Chunks * 3 / 4);
}

// A fault at a file's last byte is narrowed down to the byte in at most two
// reads for each halving of the block (256 KiB, 18 halvings), not in one
// for each stretch of the block before it: read in turn, and read by
// position in chunks.
TEST_F(ReadShimTest, NarrowsAFaultInAFewReadsForEachHalvingOfTheBlock)
{
    struct NarrowingCase {
        std::size_t size;
        int cpus;
        const char* call;
    };
    constexpr std::size_t Block = 256_KiB;
    constexpr int MostReadsAtTheFault = 2 * 18;
    for (NarrowingCase narrowing : {NarrowingCase{3_MiB, 1, "read"}, NarrowingCase{24_MiB, 4, "pread"}}) {
        std::string path = WriteFixture("fault_at_the_end", std::string(narrowing.size, 'e'));
        long long lastBlock = static_cast<long long>(narrowing.size - Block);
        int atTheFault = 0;
        std::vector<std::string> faults = {FaultAt(narrowing.size - 1), "LETTERCHART_FAULT_DISK=0",
                                           "LETTERCHART_FAULT_UNCACHED=1"};
        for (const LoggedCall& read : CallsNamed(LoggedCalls(path, narrowing.cpus, faults, 1), narrowing.call))
            atTheFault += read.offset + static_cast<long long>(read.length) > lastBlock;
        EXPECT_GT(atTheFault, 0) << narrowing.call;
        EXPECT_LE(atTheFault, MostReadsAtTheFault) << narrowing.call;
    }
}

// A write that fails ends the run with status 1 and says why, also where a
// limit on the file's size would end it by a signal.
struct WriteFailureCase : NamedCase {
    std::string outputPath;
    bool noFileSize;
    std::string reason;
};

class WriteFailureTest : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriteFailureTest, EndsWithStatusOneAndSaysWhy)
{
#if defined(LETTERCHART_THREADS_SANITIZED)
    if (GetParam().noFileSize)
        GTEST_SKIP() << "the thread sanitizer's runtime writes a file of its own before the program starts, "
                        "which the limit on the file's size ends by SIGXFSZ";
#endif
    Redirection redirection;
    redirection.outputPath = GetParam().outputPath.c_str();
    redirection.noFileSize = GetParam().noFileSize;
    RedirectedRun run = RunRedirected({WriteFixture("to_write", "Bab")}, redirection);
    EXPECT_EQ(run.errors, "letterchart: write error: " + GetParam().reason + "\n");
    EXPECT_EQ(run.status, 1);
}

const WriteFailureCase writeFailures[] = {
    {{"FullDisk"}, "/dev/full", false, "No space left on device"},
    {{"FileSizeLimit"}, WriteFixture("size_limited", ""), true, "File too large"},
};

INSTANTIATE_TEST_SUITE_P(Outputs, WriteFailureTest, testing::ValuesIn(writeFailures), CaseName<WriteFailureCase>);

} // namespace
