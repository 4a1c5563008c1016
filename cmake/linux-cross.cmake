# A cross build for Linux on another processor with Debian's cross
# compilers (g++-TRIPLE); tests run under qemu-user.  Included by the
# toolchain file of each processor, which sets CMAKE_SYSTEM_PROCESSOR,
# CROSS_DEBIAN_ARCHITECTURE (Debian's name of it) and CROSS_TRIPLE first.
set(CMAKE_SYSTEM_NAME Linux)

include(${CMAKE_CURRENT_LIST_DIR}/required_tools.cmake)
# cmake/emulator.cmake reads this file for the emulator alone, which
# needs no compiler.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  require_program(CROSS_CXX_COMPILER ${CROSS_TRIPLE}-g++ g++-${CROSS_TRIPLE})
endif()
set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_CXX_COMPILER})

# Libraries and headers from the cross toolchain only; packages (such as
# header-only fast_float's) may come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# qemu-user runs the target's programs: CROSS_EMULATOR a statically linked
# one as it is, CMAKE_CROSSCOMPILING_EMULATOR the build's own (the tests'),
# with the target's C library from the cross toolchain.  The tests need it
# (see CMakeLists.txt); the packages do not.
set(CROSS_EMULATOR_NAME qemu-${CMAKE_SYSTEM_PROCESSOR})
set(CROSS_EMULATOR_PACKAGE qemu-user)
find_program(CROSS_EMULATOR ${CROSS_EMULATOR_NAME})
if(CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CROSS_EMULATOR}" -L /usr/${CROSS_TRIPLE})
endif()
