#include "platform/command_line.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdlib>
#include <cstring>

namespace {

// A copy of the wide argument in UTF-8, kept for the whole run.
char* Utf8Copy(const wchar_t* argument)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, argument, -1, nullptr, 0, nullptr, nullptr);
    char* copy = length > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(length))) : nullptr;
    if (copy != nullptr)
        WideCharToMultiByte(CP_UTF8, 0, argument, -1, copy, length, nullptr, nullptr);
    return copy;
}

} // namespace

// The arguments that main gets are in the ANSI code page, which cannot hold
// every name a file may have: they are taken again from the wide command
// line. Where that cannot be had, the ANSI ones stand.
char** CommandLineArguments(int argc, char* argv[])
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    char** arguments = wide != nullptr && count == argc
                           ? static_cast<char**>(std::malloc((static_cast<std::size_t>(argc) + 1) * sizeof(char*)))
                           : nullptr;
    int converted = 0;
    while (arguments != nullptr && converted < argc && (arguments[converted] = Utf8Copy(wide[converted])) != nullptr)
        ++converted;
    if (wide != nullptr)
        LocalFree(wide);
    if (arguments == nullptr || converted < argc) {
        for (int i = 0; arguments != nullptr && i < converted; ++i)
            std::free(arguments[i]);
        std::free(arguments);
        return argv;
    }
    arguments[argc] = nullptr;
    return arguments;
}

bool IsPlatformHelpOption(const char* argument)
{
    return std::strcmp(argument, "/?") == 0;
}

bool BackslashSeparatesFolders()
{
    return true;
}

const char* ManualLine()
{
    return "More in README.txt, beside letterchart.exe.\n";
}
