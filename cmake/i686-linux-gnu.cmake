# Cross build for Linux on 32-bit x86, Debian's i386 (g++-i686-linux-gnu).
# An x86-64 processor runs its programs itself: tests run natively.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CROSS_DEBIAN_ARCHITECTURE i386)
set(CROSS_TRIPLE i686-linux-gnu)
set(CROSS_RUNS_NATIVELY ON)
set(CROSS_LOADER lib/ld-linux.so.2)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
