#pragma once

// The command line as the platform hands it on.

// The arguments as UTF-8, whatever the platform passed to main.
char** CommandLineArguments(int argc, char* argv[]);
// Whether the argument asks for help in the platform's own way, beside
// --help and -h.
bool IsPlatformHelpOption(const char* argument);
// The help's last line: where the full description is.
const char* ManualLine();
// Whether a backslash in a path separates its folders, as on Windows.
bool BackslashSeparatesFolders();
