# Debian's cross compiler for armel (32-bit ARMv5, soft float); its programs run under qemu-user.
set(LETTERCHART_TRIPLET arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(LETTERCHART_TARGET_RUNNER qemu-arm-static -L /usr/arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
