# Cross build for Linux on 64-bit ARM (Debian's g++-aarch64-linux-gnu); tests
# run under qemu-aarch64 (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CROSS_DEBIAN_ARCHITECTURE arm64)
set(CROSS_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
