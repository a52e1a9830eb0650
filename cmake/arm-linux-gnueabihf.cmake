# Debian's cross compiler for armhf (32-bit ARMv7, hard float); its programs run under qemu-user.
set(LETTERCHART_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(LETTERCHART_TARGET_RUNNER qemu-arm-static -L /usr/arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
