# Where 64-bit atomics are calls into libatomic (armel, say), the counting
# links it: the usual check of whether a program with them links as it is,
# and else with -latomic. Nothing extra is linked where they need nothing.
include(CheckCXXSourceCompiles)

set(letterchart_atomics_program [[
    #include <atomic>
    #include <cstdint>
    std::atomic<std::int64_t> shared{0};
    int main()
    {
        std::int64_t seen = shared.load();
        shared.compare_exchange_weak(seen, 2);
        return static_cast<int>(shared.fetch_add(1));
    }]])
check_cxx_source_compiles("${letterchart_atomics_program}" letterchart_atomics_link)
if(NOT letterchart_atomics_link)
    set(CMAKE_REQUIRED_LIBRARIES atomic)
    check_cxx_source_compiles("${letterchart_atomics_program}" letterchart_atomics_link_with_libatomic)
    unset(CMAKE_REQUIRED_LIBRARIES)
    if(NOT letterchart_atomics_link_with_libatomic)
        message(FATAL_ERROR "64-bit atomics link neither as they are nor with libatomic")
    endif()
endif()

# Links libatomic to the target where the check found that it needs it.
function(letterchart_link_atomics target)
    if(NOT letterchart_atomics_link)
        target_link_libraries(${target} PUBLIC atomic)
    endif()
endfunction()
