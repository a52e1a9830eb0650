#pragma once

// What the command line asks for. Options come before "--"; every other
// argument, and every argument after "--", is a file name, "-" standing for
// standard input.
enum class Request { Chart, Help, Version, WrongArgumentCount };

struct Arguments {
    Request request;
    // The file to chart, for Request::Chart.
    const char* path;
};

Arguments ReadArguments(int argc, char* argv[]);

// Whether the path names standard input rather than a file.
bool IsStandardInput(const char* path);
