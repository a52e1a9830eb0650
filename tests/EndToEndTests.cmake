find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)

# Loaded into the program to make its reads fail (read_faults.cpp).
add_library(letterchart_read_faults MODULE read_faults.cpp)
target_link_libraries(letterchart_read_faults PRIVATE ${CMAKE_DL_LIBS})

add_executable(letterchart_e2e_tests e2e_test.cpp cross_build_test.cpp documents_test.cpp program.cpp progress_test.cpp)
target_compile_definitions(letterchart_e2e_tests PRIVATE LETTERCHART_EXECUTABLE="$<TARGET_FILE:letterchart>"
                           LETTERCHART_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           LETTERCHART_READ_FAULTS="$<TARGET_FILE:letterchart_read_faults>"
                           LETTERCHART_VERSION="${PROJECT_VERSION}")
target_link_libraries(letterchart_e2e_tests PRIVATE letterchart_test_support PkgConfig::VTERM util GTest::gtest_main)
add_dependencies(letterchart_e2e_tests letterchart letterchart_read_faults)
gtest_discover_tests(letterchart_e2e_tests)

add_test(NAME StagedInstall COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/staged_install_test.sh ${CMAKE_BINARY_DIR})
add_test(NAME DebianPackage
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/debian_package_test.sh ${CMAKE_BINARY_DIR} $<BOOL:${LETTERCHART_HARDENING}>)
