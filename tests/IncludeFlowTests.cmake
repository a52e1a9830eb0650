# What each library's include folders reach: its own headers and those of
# the libraries it links, never one against the flow of data (main ->
# counting -> kernels, main -> chart -> console -> platform), nor a
# library's own private headers from outside it.
function(letterchart_include_case name target header expected)
    add_test(NAME IncludeFlow.${name}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/include_flow_test.sh ${CMAKE_CXX_COMPILER} ${expected} ${header}
                     "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>"
             COMMAND_EXPAND_LISTS)
endfunction()

letterchart_include_case(PlatformReachesItsOwn letterchart_platform platform/output.h builds)
letterchart_include_case(PlatformReachesNoConsole letterchart_platform console/console.h fails)
letterchart_include_case(PlatformReachesNoChart letterchart_platform chart/chart.h fails)
letterchart_include_case(PlatformReachesNoCounting letterchart_platform counting/tally.h fails)
letterchart_include_case(ConsoleReachesThePlatform letterchart_console platform/output.h builds)
letterchart_include_case(ConsoleReachesNoChart letterchart_console chart/chart.h fails)
letterchart_include_case(ChartReachesTheConsole letterchart_chart console/console.h builds)
letterchart_include_case(ChartReachesNoCounting letterchart_chart counting/tally.h fails)
letterchart_include_case(KernelsReachTheBase letterchart_kernels base/letters.h builds)
letterchart_include_case(KernelsReachNoTally letterchart_kernels counting/tally.h fails)
letterchart_include_case(KernelsReachNoPlatform letterchart_kernels platform/input_file.h fails)
letterchart_include_case(CountingReachesTheKernels letterchart_counting kernels/kernels.h builds)
letterchart_include_case(CountingReachesNoChart letterchart_counting chart/chart.h fails)
# A tool that links the counting alone, as a benchmark does, sees no more
# than the counting shows: not the platform that the counting reads with.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/counting_user.cpp "")
add_library(letterchart_counting_user OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/counting_user.cpp)
target_link_libraries(letterchart_counting_user PRIVATE letterchart_counting)
letterchart_include_case(WhatLinksTheCountingReachesTheTally letterchart_counting_user counting/tally.h builds)
letterchart_include_case(WhatLinksTheCountingReachesNoPlatform letterchart_counting_user platform/input_file.h fails)
letterchart_include_case(MainReachesTheTallyAndTheChart letterchart counting/tally.h builds)
letterchart_include_case(MainReachesNoChunks letterchart chunks.h fails)
letterchart_include_case(MainReachesNoSentBytes letterchart send_bytes.h fails)
