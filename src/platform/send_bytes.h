#pragma once

// The part of sending output that each platform does its own way, for
// output.cpp, which buffers the bytes for both.

#include <cstddef>

#include "platform/output.h"

// Writes the bytes to standard output, noting in output.error the first
// write that fails.
void SendBytes(Output& output, const char* bytes, std::size_t length);
