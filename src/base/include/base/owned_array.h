#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

// The memory of a read beside its blocks (its chunks' tallies, its
// readers): none where it may not be had, never an exception, which itself
// needs memory to be thrown.
template <typename Thing>
class OwnedArray {
public:
    // No memory yet.
    OwnedArray() : things(nullptr), count(0) {}
    // wanted Things, each value-initialised.
    explicit OwnedArray(std::size_t wanted)
        : things(static_cast<Thing*>(std::calloc(wanted, sizeof(Thing)))), count(things == nullptr ? 0 : wanted)
    {
        for (std::size_t index = 0; index < count; ++index)
            new (&things[index]) Thing();
    }
    ~OwnedArray()
    {
        for (std::size_t index = count; index-- > 0;)
            things[index].~Thing();
        std::free(things);
    }
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;
    OwnedArray& operator=(OwnedArray&& other) noexcept
    {
        std::swap(things, other.things);
        std::swap(count, other.count);
        return *this;
    }

    // Whether the memory could be had.
    bool Allocated() const { return things != nullptr; }
    Thing& operator[](std::size_t index) { return things[index]; }
    const Thing& operator[](std::size_t index) const { return things[index]; }

private:
    Thing* things;
    std::size_t count;
};
