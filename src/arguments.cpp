/*
 * Sorts the command line into one request in a single pass from left to right. The first help or
 * version option decides at once, whatever file names came before it; otherwise the number of file
 * names decides.
 */
#include "arguments.h"

#include <cstring>

#include "platform/command_line.h"

namespace {

bool IsHelpOption(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 || IsPlatformHelpOption(argument);
}

} // namespace

Arguments ReadArguments(int argc, char* argv[])
{
    const char* path = nullptr;
    int files = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && IsHelpOption(argument)) {
            return {Request::Help, nullptr};
        } else if (!optionsEnded && std::strcmp(argument, "--version") == 0) {
            return {Request::Version, nullptr};
        } else {
            // An unknown option such as -x lands here too and counts as a file name.
            path = argument;
            ++files;
        }
    }
    return {files == 1 ? Request::Chart : Request::WrongArgumentCount, path};
}

bool IsStandardInput(const char* path)
{
    return std::strcmp(path, "-") == 0;
}
