/*
 * Gives both tables their starting values in place, relying on consecutive codes for the capitals.
 */
#include "base/letters.h"

void FillLetterLabels(LetterLabels& Letters)
{
    for (int k = 0; k < AlphabetLength; ++k)
        Letters[k] = static_cast<char>('A' + k);
}

void ClearLetterCounts(LetterCounts& Counter)
{
    for (std::int64_t& count : Counter)
        count = 0;
}
