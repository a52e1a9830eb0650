# What every cross build with Debian's cross compilers shares; a toolchain
# file per architecture sets the triplet (LETTERCHART_TRIPLET), the
# processor and what runs the target's programs here
# (LETTERCHART_TARGET_RUNNER), then includes this file:
#   cmake -S . -B build/arm64 --toolchain cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LETTERCHART_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${LETTERCHART_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${LETTERCHART_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The build and CTest start the target's programs through the runner.
set(CMAKE_CROSSCOMPILING_EMULATOR ${LETTERCHART_TARGET_RUNNER})
