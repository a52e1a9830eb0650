#include <gtest/gtest.h>

#include "decisions.h"

namespace {

// A console shared with cmd.exe is not the program's own, so a message
// does not wait there for a key.
TEST(WindowsDecisionsTest, TakesAConsoleAsItsOwnOnlyWhereItIsAlone)
{
    EXPECT_TRUE(IsOwnConsoleWindow(1));
    EXPECT_FALSE(IsOwnConsoleWindow(2));
    EXPECT_FALSE(IsOwnConsoleWindow(3));
}

// The window of 80x16 at the top of a tall screen buffer, and one scrolled
// down and across it.
TEST(WindowsDecisionsTest, MeasuresTheWindowNotItsBuffer)
{
    int columns = 0, rows = 0;
    WindowSize(0, 0, 79, 15, columns, rows);
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(rows, 16);
    WindowSize(10, 200, 109, 229, columns, rows);
    EXPECT_EQ(columns, 100);
    EXPECT_EQ(rows, 30);
}

TEST(WindowsDecisionsTest, ReadsInTurnWhatCannotBeReadByPosition)
{
    const struct {
        unsigned long error;
        bool positioned;
        ReadOutcome outcome;
    } cases[] = {
        {windows_error::HandleEof, true, ReadOutcome::Read},
        {windows_error::HandleEof, false, ReadOutcome::Read},
        {windows_error::BrokenPipe, false, ReadOutcome::Read},
        {windows_error::InvalidParameter, true, ReadOutcome::NotByPosition},
        {windows_error::NotSupported, true, ReadOutcome::NotByPosition},
        {windows_error::InvalidFunction, true, ReadOutcome::NotByPosition},
        {windows_error::InvalidFunction, false, ReadOutcome::Failed},
        // ERROR_CRC, as a failing disk answers.
        {23, true, ReadOutcome::Failed},
        {23, false, ReadOutcome::Failed},
    };
    for (const auto& c : cases) {
        BytesRead got = OutcomeOfFailedRead(c.error, c.positioned);
        EXPECT_EQ(got.outcome, c.outcome) << "error " << c.error << (c.positioned ? " at an offset" : " in turn");
        EXPECT_EQ(got.bytes, 0u) << "error " << c.error;
    }
}

} // namespace
