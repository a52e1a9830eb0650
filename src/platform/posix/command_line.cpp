#include "platform/command_line.h"

// The arguments come as the user's locale writes them, UTF-8 on any current
// system.
char** CommandLineArguments(int, char* argv[])
{
    return argv;
}

bool IsPlatformHelpOption(const char*)
{
    return false;
}

bool BackslashSeparatesFolders()
{
    return false;
}

const char* ManualLine()
{
    return "The manual: man letterchart\n";
}
