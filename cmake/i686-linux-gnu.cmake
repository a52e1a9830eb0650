# Debian's cross compiler for i386 (32-bit x86); its programs run natively, through the target's own loader.
set(LETTERCHART_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LETTERCHART_TARGET_RUNNER /usr/i686-linux-gnu/lib/ld-linux.so.2 --library-path /usr/i686-linux-gnu/lib)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
