include(GoogleTest)
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
    #include <cstddef>
    #if !defined(_LIBCPP_VERSION)
    #error not libc++
    #endif
    int main() { return 0; }]] letterchart_uses_libcxx)
if(CMAKE_CROSSCOMPILING OR letterchart_uses_libcxx)
    # No GoogleTest is installed for the target, nor for libc++ (Debian's is
    # built against libstdc++): build it from the source that Debian's
    # googletest package ships.
    add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
else()
    find_package(GTest REQUIRED)
endif()

add_library(letterchart_test_support STATIC fixtures.cpp screens.cpp)
target_link_libraries(letterchart_test_support PUBLIC letterchart_chart letterchart_counting GTest::gtest)

# The Windows platform's decisions build on any system, for their test.
add_executable(letterchart_unit_tests chart_test.cpp kernel_test.cpp names_test.cpp tally_test.cpp
                                      windows_decisions_test.cpp)
if(NOT WIN32)
    target_sources(letterchart_unit_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/windows/decisions.cpp)
endif()
target_include_directories(letterchart_unit_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/windows)
target_link_libraries(letterchart_unit_tests PRIVATE letterchart_chart letterchart_counting_parts
                      letterchart_test_support GTest::gtest_main)
gtest_discover_tests(letterchart_unit_tests DISCOVERY_TIMEOUT 60)
