#pragma once

// How much of a buffer one ReadFile call is asked to fill: its length, up
// to 1 GiB, which a DWORD holds whatever the buffer's size.

#include <windows.h>

#include <cstddef>

#include "base/sizes.h"

inline DWORD ReadLength(std::size_t length)
{
    constexpr DWORD Largest = 1_GiB;
    return length < Largest ? static_cast<DWORD>(length) : Largest;
}
