#pragma once

// Sizes in bytes, spelled one way throughout: 256_KiB, 4_MiB.

constexpr unsigned long long operator""_KiB(unsigned long long kib)
{
    return kib << 10;
}

constexpr unsigned long long operator""_MiB(unsigned long long mib)
{
    return mib << 20;
}

constexpr unsigned long long operator""_GiB(unsigned long long gib)
{
    return gib << 30;
}
