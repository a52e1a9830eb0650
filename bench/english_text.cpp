/*
 * Builds repeatable text by drawing words and separators from two tables with a small
 * pseudo-random generator. One state, started at the seed, feeds the draws in a fixed order: word,
 * blank or not, separator if needed, capital. Changing that order or a table's size changes the
 * text that a seed gives.
 */
#include "english_text.h"

#include <initializer_list>

namespace {

const char* const Words[] = {
    "the",   "of",     "and",     "to",    "in",    "is",    "was",   "that",   "for",    "it",      "with",
    "as",    "his",    "on",      "be",    "at",    "by",    "had",   "not",    "are",    "but",     "from",
    "or",    "have",   "an",      "they",  "which", "one",   "you",   "were",   "her",    "all",     "she",
    "there", "would",  "their",   "we",    "him",   "been",  "has",   "when",   "who",    "will",    "more",
    "no",    "if",     "out",     "so",    "said",  "what",  "up",    "its",    "about",  "into",    "than",
    "them",  "can",    "only",    "other", "new",   "some",  "could", "time",   "these",  "two",     "may",
    "then",  "do",     "first",   "any",   "my",    "now",   "such",  "like",   "our",    "over",    "man",
    "me",    "even",   "most",    "made",  "after", "also",  "did",   "many",   "before", "must",    "through",
    "back",  "years",  "where",   "much",  "your",  "way",   "well",  "down",   "should", "because", "each",
    "just",  "people", "quickly", "jazz",  "box",   "every", "night", "keeper", "light",  "zephyr",  "quiet",
};
// One word in eight is followed by one of these instead of a blank.
const char* const Separators[] = {", ", ". ", "; ", "\n", "! ", "? ", " \xc3\xa9t\xc3\xa9 ", " -- ", "\n\n", ": "};

std::uint32_t Next(std::uint32_t& state)
{
    // The state wraps modulo 2^32. Its lowest bits repeat after few steps, so they are shifted out
    // before callers take remainders. From state 1 the result is 3967065, which modulo the 110
    // words gives index 25, "they".
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

} // namespace

void FillEnglishText(unsigned char* buffer, std::size_t length, std::uint32_t seed)
{
    std::uint32_t state = seed;
    std::size_t filled = 0;
    while (filled < length) {
        const char* word = Words[Next(state) % (sizeof Words / sizeof Words[0])];
        const char* separator =
            Next(state) % 8 != 0 ? " " : Separators[Next(state) % (sizeof Separators / sizeof Separators[0])];
        bool capital = Next(state) % 12 == 0;
        for (const char* part : {word, separator}) {
            // The length is checked for each byte, so the text may stop inside a word or a UTF-8
            // letter, and no terminator is added.
            for (std::size_t i = 0; part[i] != '\0' && filled < length; ++i) {
                char c = part[i];
                // This arithmetic needs words that begin with a lowercase ASCII letter.
                if (capital && part == word && i == 0)
                    c = static_cast<char>(c - 'a' + 'A');
                buffer[filled++] = static_cast<unsigned char>(c);
            }
        }
    }
}
