# Cross build for Linux on 64-bit RISC-V (Debian's g++-riscv64-linux-gnu);
# tests run under qemu-riscv64 (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CROSS_DEBIAN_ARCHITECTURE riscv64)
set(CROSS_TRIPLE riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
