/*
 * Fills both tables in one pass: slot 2 gets C, count 0.
 */
#include "letters.h"

void PrepareLetterTables(LetterLabels& Letters, LetterCounts& Counter)
{
    for (int k = 0; k < AlphabetLength; ++k) {
        Letters[k] = static_cast<char>('A' + k);
        Counter[k] = 0;
    }
}
