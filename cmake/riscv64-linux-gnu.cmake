# Debian's cross compiler for riscv64 (64-bit RISC-V); its programs run under qemu-user.
set(LETTERCHART_TRIPLET riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(LETTERCHART_TARGET_RUNNER qemu-riscv64-static -L /usr/riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
