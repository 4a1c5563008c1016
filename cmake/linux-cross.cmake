# A cross build for Linux on another processor with Debian's cross
# compilers (g++-TRIPLE); tests run under qemu-user.  Included by the
# toolchain file of each processor, which sets CMAKE_SYSTEM_PROCESSOR and
# CROSS_TRIPLE first.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++)

# Libraries and headers from the cross toolchain only; packages (such as
# header-only fast_float's) may come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# qemu-user runs the target's programs, with the target's C library from
# the cross toolchain.
find_program(QEMU_USER qemu-${CMAKE_SYSTEM_PROCESSOR})
if(QEMU_USER)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU_USER}" -L /usr/${CROSS_TRIPLE})
endif()
