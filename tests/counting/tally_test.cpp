#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/sizes.h"
#include "fixtures.h"
#include "kernels/kernels.h"
#include "reading_plan.h"
#include "tally_parts.h"

namespace {

// The tally's parts, with the counts that they published at their end.
TallyOutcome CountInTurn(const InputFileView& file, CountingFunction countLetters, LetterCounts& Counter)
{
    // A progress of its own for each run keeps the counts of one run out of the next.
    TallyProgress progress;
    TallyOutcome outcome = TallyInTurn(file, countLetters, progress);
    // The sum is taken whatever the outcome, so the counts stand for the whole data only when the
    // outcome is Counted.
    SumCountsSoFar(progress, Counter);
    return outcome;
}

TallyOutcome CountAsPlanned(const InputFileView& file, const ReadingPlan& plan, CountingFunction countLetters,
                            LetterCounts& Counter)
{
    TallyProgress progress;
    TallyOutcome outcome = TallyAsPlanned(file, plan, countLetters, progress);
    SumCountsSoFar(progress, Counter);
    return outcome;
}

// Which chunks of a plan made by hand are in the page cache.
enum class Cached { All, None, EveryOther };

// A plan of reading size bytes in chunks, whatever a plan of this machine
// would make of them: readers of the page cache, streams of the others,
// their first streams at the start and all of them at most.
ReadingPlan ChunksPlan(std::size_t size, Cached cached, int readers, int firstStreams = 1)
{
    ReadingPlan plan{};
    plan.size = static_cast<std::int64_t>(size);
    plan.chunks = PlanChunks(plan.size);
    for (std::int64_t chunk = 0; chunk < plan.chunks.chunks; ++chunk)
        if (cached == Cached::All || (cached == Cached::EveryOther && chunk % 2 == 0))
            MarkChunkCached(plan.cached, chunk);
    plan.cacheReaders = cached == Cached::None ? 0 : readers;
    plan.mostStreams = cached == Cached::All ? 0 : readers;
    plan.firstStreams = plan.mostStreams < firstStreams ? plan.mostStreams : firstStreams;
    plan.runChunks = 2;
    plan.blockBytes = readers > MostStreams ? SmallestBlockBytes : TallyBlockBytes;
    return plan;
}

// The list names only the letters that occur, as capitals that stand for both cases. The test
// starts from zeroed counts, so a letter left out is expected 0 times.
struct TallyCase : NamedCase {
    std::string bytes;
    std::vector<Occurrences> expected;
};

// Gives 255 bytes in rising order, the zero byte among them, which std::string holds like the
// others.
std::string AllBytesBut(unsigned char left_out)
{
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte)
        if (byte != left_out)
            bytes += static_cast<char>(byte);
    return bytes;
}

// None of these 128 bytes is an ASCII letter, but a kernel that dropped the top bit would see
// some: 0xE1 would become 0x61, 'a'.
std::string HighBytes()
{
    std::string bytes;
    for (int byte = 0x80; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

// Letters on both sides of the first block boundary, and an end of data in
// the second block.
std::string AcrossBlocks()
{
    // The filler is one byte short of a block, so 'Z' is the last byte of the first block and 'z'
    // the first of the second. With the "zzz" after the 0x1A left out, Z is expected twice.
    std::string bytes(TallyBlockBytes - 1, '.');
    bytes += "Zz";
    bytes += std::string(1000, 'q');
    bytes += '\x1a';
    bytes += "zzz";
    return bytes;
}

// Suits AllBytesBut(0x1a), which holds each letter once as a capital and once as a small letter.
std::vector<Occurrences> EveryLetterTwice()
{
    std::vector<Occurrences> counts;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        counts.push_back({letter, 2});
    return counts;
}

class TallyTest : public testing::TestWithParam<TallyCase> {};

TEST_P(TallyTest, CountsEachLetterInBothCases)
{
    const TallyCase& tally = GetParam();
    LetterCounts expected = {};
    SetCounts(tally.expected, expected);
    LetterCounts Counter = {};
    // The path is a temporary that lives until the whole expression ends, so the pointer from
    // c_str() stays valid throughout the tally.
    ASSERT_EQ(TallyFile(WriteFixture(tally.name, tally.bytes).c_str(), FastestKernel().count, Counter),
              TallyOutcome::Counted);
    EXPECT_TRUE(SameCounts(Counter, expected));
}

// In the UTF-8 case only the plain 't' is a letter; the other characters consist of bytes from
// 0x80 up and spaces. The literals with \x1a are split because a following 'a' or 'c' would be
// read as part of the hex escape.
const TallyCase tallies[] = {
    {{"HelloWorld"}, "Hello, World!", {{'H', 1}, {'E', 1}, {'L', 3}, {'O', 2}, {'W', 1}, {'R', 1}, {'D', 1}}},
    {{"Empty"}, "", {}},
    {{"EveryByteOnce"}, AllBytesBut(0x1a), EveryLetterTwice()},
    {{"HighBytesSkipped"}, HighBytes() + "a" + HighBytes(), {{'A', 1}}},
    {{"Utf8LettersSkipped"}, "\xc3\xa9t\xc3\xa9 \xce\xa9 \xd0\x96", {{'T', 1}}},
    {{"CrLfCountsNothing"}, "a\r\nB\r\n\r\n", {{'A', 1}, {'B', 1}}},
    {{"EndOfDataByte"},
     "ab\x1a"
     "cd",
     {{'A', 1}, {'B', 1}}},
    {{"EndOfDataFirst"},
     "\x1a"
     "abc",
     {}},
    {{"AcrossBlocks"}, AcrossBlocks(), {{'Z', 2}, {'Q', 1000}}},
};

INSTANTIATE_TEST_SUITE_P(Tallies, TallyTest, testing::ValuesIn(tallies), CaseName<TallyCase>);

// The data ends at the first 0x1A wherever it falls: in a vector, at either
// edge of one, and at either edge of a block.
class EndOfDataTest : public testing::TestWithParam<std::size_t> {};

TEST_P(EndOfDataTest, CountsOnlyTheBytesBeforeIt)
{
    std::vector<unsigned char> bytes = MixedBytesEndingAt(3 * TallyBlockBytes, 3, {GetParam()});
    LetterCounts expected = {};
    CountBeforeEnd(bytes, expected);
    // The position is part of the fixture's name, so the cases do not share a file.
    std::string path = WriteFixture("end_" + std::to_string(GetParam()), std::string(bytes.begin(), bytes.end()));
    LetterCounts Counter = {};
    ASSERT_EQ(TallyFile(path.c_str(), FastestKernel().count, Counter), TallyOutcome::Counted);
    EXPECT_TRUE(SameCounts(Counter, expected));
}

// The positions come in pairs around powers of two. TallyBlockBytes is the first byte of the
// second block, and the last value is the last byte of the file.
INSTANTIATE_TEST_SUITE_P(Positions, EndOfDataTest,
                         testing::Values(0, 1, 15, 16, 31, 32, 63, 64, 1000, 1023, 1024, TallyBlockBytes - 1,
                                         TallyBlockBytes, TallyBlockBytes + 1, TallyBlockBytes + 5000,
                                         3 * TallyBlockBytes - 1),
                         [](const testing::TestParamInfo<std::size_t>& position) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ from each other, so position 1024 becomes "At1024".
                             return "At" + std::to_string(position.param);
                         });

// Writes the bytes into a pipe or a FIFO from a thread of its own, which
// stops when the reader is gone.
struct Writer {
    std::thread thread;

    // Takes over the descriptor and closes it when done. The thread keeps a reference to the
    // bytes, so they must outlive it: declare the vector before the Writer, whose destructor then
    // joins first.
    void Start(int descriptor, const std::vector<unsigned char>& bytes)
    {
        // Without this, a write to a pipe whose reader has gone would kill the whole test process;
        // ignored, the signal turns into a failed write, which ends the loop. The setting stays in
        // force for the process.
        std::signal(SIGPIPE, SIG_IGN);
        thread = std::thread([descriptor, &bytes] {
            for (std::size_t done = 0; done < bytes.size();) {
                // A write may take fewer bytes than asked for, so the next one starts after those
                // already taken.
                ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
                if (written <= 0)
                    break;
                done += static_cast<std::size_t>(written);
            }
            // The reader sees the end of the stream only when the write end is closed; until then
            // it would wait for more.
            close(descriptor);
        });
    }
    // Destroying a thread that is still joinable ends the program. If Start never ran, there is
    // nothing to join.
    ~Writer()
    {
        if (thread.joinable())
            thread.join();
    }
};

// What a pipe or a FIFO holds is read in turn, never by position.
enum class Stream { Pipe, Fifo };

// The positions in ends are where a 0x1A stands; an empty list means that the stream is counted to
// its end.
struct StreamCase : NamedCase {
    Stream stream;
    std::vector<std::size_t> ends;
};

class StreamTest : public testing::TestWithParam<StreamCase> {};

// Three whole blocks and part of a fourth, so the tally also meets a short last block.
constexpr std::size_t StreamBytes = 3 * TallyBlockBytes + 777;

TEST_P(StreamTest, CountsWhatComesDownIt)
{
    std::vector<unsigned char> bytes = MixedBytesEndingAt(StreamBytes, 13, GetParam().ends);
    LetterCounts expected = {};
    CountBeforeEnd(bytes, expected);
    LetterCounts Counter = {};
    Writer writer;
    if (GetParam().stream == Stream::Pipe) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        writer.Start(ends[1], bytes);
        InputFile file = OwnedInputFile({ends[0], 0});
        TallyProgress progress;
        ASSERT_EQ(TallyOpenFile(std::move(file), FastestKernel().count, Counter, progress), TallyOutcome::Counted);
    } else {
        // The fixture's name, in the run's own folder, for the FIFO.
        std::string path = WriteFixture("fifo", "");
        unlink(path.c_str());
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        std::thread opener([&] { writer.Start(open(path.c_str(), O_WRONLY), bytes); });
        TallyOutcome result = TallyFile(path.c_str(), FastestKernel().count, Counter);
        opener.join();
        unlink(path.c_str());
        ASSERT_EQ(result, TallyOutcome::Counted);
    }
    EXPECT_TRUE(SameCounts(Counter, expected));
}

const StreamCase streams[] = {
    {{"Pipe"}, Stream::Pipe, {}},
    {{"PipeWithEnd"}, Stream::Pipe, {TallyBlockBytes + 3}},
    {{"Fifo"}, Stream::Fifo, {}},
    {{"FifoWithEnd"}, Stream::Fifo, {2 * TallyBlockBytes}},
};

INSTANTIATE_TEST_SUITE_P(Streams, StreamTest, testing::ValuesIn(streams), CaseName<StreamCase>);

// The tally in chunks on several threads against the tally in turn.
struct ChunkCase : NamedCase {
    std::size_t size;
    // Where bytes 0x1A stand.
    std::vector<std::size_t> ends;
    // The number asked for, which may exceed the chunks or even the bytes: one case asks for 64
    // threads on 10 bytes.
    int threads;
    // The size the reading is told the file has: another than its own
    // stands for a file that shrank or grew after it was measured.
    std::size_t statedSize;
};

class ChunkTest : public testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkTest, CountsWhatReadingInTurnCounts)
{
    const ChunkCase& chunk = GetParam();
    std::vector<unsigned char> bytes = MixedBytesEndingAt(chunk.size, 5, chunk.ends);
    std::string path = WriteFixture(chunk.name, std::string(bytes.begin(), bytes.end()));
    InputFile file;
    ASSERT_TRUE(OpenInputFile(path.c_str(), file));
    LetterCounts inTurn = {};
    ASSERT_EQ(CountInTurn(file.view, CountLettersPortable, inTurn), TallyOutcome::Counted);
    // Read as from the page cache, every reader at once; as streams, from
    // one and from a few; half of each.
    const struct {
        Cached cached;
        int firstStreams;
    } plans[] = {{Cached::All, 1}, {Cached::None, 1}, {Cached::None, 4}, {Cached::EveryOther, 1}};
    for (const auto& way : plans) {
        ASSERT_EQ(lseek(static_cast<int>(file.view.handle), 0, SEEK_SET), 0);
        ReadingPlan plan = ChunksPlan(chunk.statedSize, way.cached, chunk.threads, way.firstStreams);
        LetterCounts inChunks = {};
        TallyOutcome result = CountAsPlanned(file.view, plan, FastestKernel().count, inChunks);
        std::string named = "cached " + std::to_string(static_cast<int>(way.cached)) + ", first streams " +
                            std::to_string(way.firstStreams);
        ASSERT_EQ(result, TallyOutcome::Counted) << named;
        EXPECT_TRUE(SameCounts(inChunks, inTurn)) << named;
    }
}

// The least that PlanChunksTest allows for a chunk, cast to an unsigned size so that it mixes with
// vector sizes and positions.
constexpr std::size_t Chunk = static_cast<std::size_t>(SmallestChunkBytes);
// Six chunks, the last a short one.
constexpr std::size_t Odd = 5 * Chunk + 12345;

const ChunkCase chunkCases[] = {
    {{"NoEnd"}, Odd, {}, 4, Odd},
    {{"EndInTheFirstChunk"}, Odd, {Chunk / 2}, 4, Odd},
    {{"EndInAMiddleChunk"}, Odd, {3 * Chunk + 99}, 4, Odd},
    {{"EndInTheLastChunk"}, Odd, {Odd - 2}, 4, Odd},
    {{"EndsInTwoChunks"}, Odd, {4 * Chunk + 5, 2 * Chunk + 7}, 4, Odd},
    {{"EndInEachChunk"},
     Odd,
     {100, Chunk + 100, 2 * Chunk + 100, 3 * Chunk + 100, 4 * Chunk + 100, 5 * Chunk + 100},
     3,
     Odd},
    {{"EndAtAChunksFirstByte"}, Odd, {2 * Chunk}, 4, Odd},
    {{"EndAtAChunksLastByte"}, Odd, {2 * Chunk - 1}, 4, Odd},
    {{"EndAtTheFirstByte"}, Odd, {0}, 3, Odd},
    {{"EndAtTheLastByte"}, Odd, {Odd - 1}, 3, Odd},
    {{"MoreThreadsThanChunks"}, Odd, {}, 64, Odd},
    {{"MoreThreadsThanBytes"}, 10, {}, 64, 10},
    {{"MoreThreadsThanBytesWithEnd"}, 10, {6}, 64, 10},
    {{"ShrankAfterItWasMeasured"}, Odd, {}, 5, 2 * Odd},
    {{"GrewAfterItWasMeasured"}, Odd, {Odd - 100}, 5, Odd / 3},
};

INSTANTIATE_TEST_SUITE_P(Chunks, ChunkTest, testing::ValuesIn(chunkCases), CaseName<ChunkCase>);

// A pipe cannot be read by position: told a size, the tally in chunks reads
// it in turn all the same.
TEST(ChunkTest, ReadsInTurnWhatCannotBeReadByPosition)
{
    std::vector<unsigned char> bytes = MixedBytesEndingAt(Odd, 17, {});
    LetterCounts expected = {};
    CountBeforeEnd(bytes, expected);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    Writer writer;
    writer.Start(ends[1], bytes);
    InputFile file = OwnedInputFile({ends[0], 0});
    LetterCounts Counter = {};
    EXPECT_EQ(CountAsPlanned(file.view, ChunksPlan(bytes.size(), Cached::All, 4), FastestKernel().count, Counter),
              TallyOutcome::Counted);
    EXPECT_TRUE(SameCounts(Counter, expected));
}

// Every block that a tally reads into starts on a page boundary, where the
// system's copy out of the page cache is fastest: the kernel sees each
// block from its start.
std::atomic<int> blocksCounted{0};
// Several threads call the kernel at once, so both counters are atomic. They are globals because a
// counting function has no parameter through which to pass them.
std::atomic<int> blocksOffPage{0};

// Has the signature of a kernel and returns what the portable one returns, so the tally runs as
// usual while the blocks are noted.
std::size_t CountNotingAlignment(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    ++blocksCounted;
    // The remainder is 0 on a page boundary: with pages of 4096 bytes, address 0x7000 passes and
    // 0x7010 is counted as off the page.
    if (reinterpret_cast<std::uintptr_t>(bytes) % static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)) != 0)
        ++blocksOffPage;
    return CountLettersPortable(bytes, length, counts);
}

TEST(BlockTest, StartsOnAPageBoundaryInTurnAndInChunks)
{
    std::vector<unsigned char> bytes = MixedBytesEndingAt(Odd, 29, {});
    std::string path = WriteFixture("aligned", std::string(bytes.begin(), bytes.end()));
    InputFile file;
    ASSERT_TRUE(OpenInputFile(path.c_str(), file));
    LetterCounts inTurn = {}, inChunks = {};
    EXPECT_EQ(CountInTurn(file.view, CountNotingAlignment, inTurn), TallyOutcome::Counted);
    EXPECT_EQ(
        CountAsPlanned(file.view, ChunksPlan(bytes.size(), Cached::EveryOther, 4), CountNotingAlignment, inChunks),
        TallyOutcome::Counted);
    EXPECT_GT(blocksCounted, 2 * static_cast<int>(Odd / TallyBlockBytes));
    EXPECT_EQ(blocksOffPage, 0) << "of " << blocksCounted << " blocks";
}

// Reads that fail where they fail on a disk: this process's own memory,
// read through /proc/self/mem, fails past the end of a mapping.
struct FailureCase : NamedCase {
    // The readable part; the chunk after it is not mapped.
    std::size_t readable;
    std::vector<std::size_t> ends;
    // Failed where the unreadable part comes before any 0x1A, Counted where a 0x1A comes first.
    TallyOutcome result;
};

class ReadFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ReadFailureTest, FailsOnlyBeforeTheFirstEnd)
{
    const FailureCase& failure = GetParam();
    std::size_t mapped = failure.readable + Chunk;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    munmap(static_cast<unsigned char*>(memory) + failure.readable, Chunk);
    std::vector<unsigned char> bytes = MixedBytesEndingAt(failure.readable, 19, failure.ends);
    std::copy(bytes.begin(), bytes.end(), static_cast<unsigned char*>(memory));
    // An address past 2 GiB, on a 32-bit system, is an offset past 2 GiB.
    std::int64_t address = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(memory));
    InputFile file = OwnedInputFile({open("/proc/self/mem", O_RDONLY), address});
    unsigned char probe = 0;
    if (file.view.handle < 0 || ReadInputFile(file.view, &probe, 1, 0).bytes != 1 || probe != bytes[0]) {
        munmap(memory, failure.readable);
        GTEST_SKIP() << "this system does not read its own memory through /proc/self/mem";
    }
    LetterCounts Counter = {};
    TallyOutcome result =
        CountAsPlanned(file.view, ChunksPlan(mapped, Cached::EveryOther, 4), FastestKernel().count, Counter);
    munmap(memory, failure.readable);
    ASSERT_EQ(result, failure.result);
    if (result == TallyOutcome::Counted) {
        LetterCounts expected = {};
        CountBeforeEnd(bytes, expected);
        EXPECT_TRUE(SameCounts(Counter, expected));
    }
}

// With 3 * Chunk readable, reads fail from that position on. A 0x1A at 3 * Chunk - 1 is the last
// readable byte and still makes the tally succeed, since nothing after it counts.
const FailureCase failures[] = {
    {{"InTheFirstChunk"}, Chunk / 2, {}, TallyOutcome::Failed},
    {{"InALaterChunk"}, 3 * Chunk, {}, TallyOutcome::Failed},
    {{"AfterTheFirstEnd"}, 3 * Chunk, {2 * Chunk + 1}, TallyOutcome::Counted},
    {{"JustAfterTheFirstEnd"}, 3 * Chunk, {3 * Chunk - 1}, TallyOutcome::Counted},
};

INSTANTIATE_TEST_SUITE_P(Failures, ReadFailureTest, testing::ValuesIn(failures), CaseName<FailureCase>);

// TallyFile settles the number of threads itself here, where ChunkTest states it. The file is 777
// bytes over the size at which ThreadCount first gives two, and its 0x1A stands 1777 bytes before
// the end.
TEST(ThreadedTallyTest, CountsAFileLargeEnoughForThreads)
{
    // Read by several threads wherever this machine has two CPUs or more.
    std::vector<unsigned char> bytes =
        MixedBytesEndingAt(static_cast<std::size_t>(2 * BytesPerThread + 777), 9, {2 * BytesPerThread - 1000});
    LetterCounts expected = {};
    CountBeforeEnd(bytes, expected);
    std::string path = WriteFixture("large", std::string(bytes.begin(), bytes.end()));
    LetterCounts Counter = {};
    ASSERT_EQ(TallyFile(path.c_str(), FastestKernel().count, Counter), TallyOutcome::Counted);
    EXPECT_TRUE(SameCounts(Counter, expected));
}

// Counts as the fastest kernel does, but each block waits 10 ms, as where
// each read waits on the disk: more streams read faster, and grow. The wait
// is long beside a block's count, even on a loaded machine or under an
// emulator: at 1 ms, the armhf build's run under qemu-user beside seven
// other builds' tests took 8 s instead of half a second, and the streams did
// not grow.
std::mutex countingThreadsLock;
std::set<std::thread::id> countingThreads;

std::size_t CountWaiting(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        std::lock_guard<std::mutex> hold(countingThreadsLock);
        countingThreads.insert(std::this_thread::get_id());
    }
    return FastestKernel().count(bytes, length, counts);
}

// From one stream, as on a disk that spins, and from a few.
TEST(StreamsTest, CountExactlyAsTheyGrow)
{
    std::vector<unsigned char> bytes = MixedBytesEndingAt(24 * Chunk + 5, 23, {20 * Chunk + 7});
    std::string path = WriteFixture("growing_streams", std::string(bytes.begin(), bytes.end()));
    InputFile file;
    ASSERT_TRUE(OpenInputFile(path.c_str(), file));
    LetterCounts inTurn = {};
    ASSERT_EQ(CountInTurn(file.view, CountLettersPortable, inTurn), TallyOutcome::Counted);
    for (int first : {1, 4}) {
        countingThreads.clear();
        LetterCounts inStreams = {};
        ASSERT_EQ(CountAsPlanned(file.view, ChunksPlan(bytes.size(), Cached::None, 8, first), CountWaiting, inStreams),
                  TallyOutcome::Counted);
        EXPECT_TRUE(SameCounts(inStreams, inTurn)) << first << " first";
        EXPECT_GT(countingThreads.size(), static_cast<std::size_t>(first)) << first << " first";
    }
}

} // namespace
