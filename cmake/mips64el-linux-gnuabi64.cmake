# Debian's cross compiler for mips64el (64-bit MIPS, little-endian); its programs run under qemu-user.
set(LETTERCHART_TRIPLET mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(LETTERCHART_TARGET_RUNNER qemu-mips64el-static -L /usr/mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
