# Debian's cross compiler for ppc64el (64-bit POWER, little-endian); its programs run under qemu-user.
set(LETTERCHART_TRIPLET powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(LETTERCHART_TARGET_RUNNER qemu-ppc64le-static -L /usr/powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
