# Debian's cross compiler for s390x (64-bit IBM Z, big-endian); its programs run under qemu-user.
set(LETTERCHART_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(LETTERCHART_TARGET_RUNNER qemu-s390x-static -L /usr/s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
