# Debian's cross compiler for arm64 (64-bit ARM); its programs run under qemu-user.
set(LETTERCHART_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LETTERCHART_TARGET_RUNNER qemu-aarch64-static -L /usr/aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
