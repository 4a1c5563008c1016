# A cross build for Linux on another processor with Debian's cross
# compilers (g++-TRIPLE); tests run under qemu-user.  Each processor is one
# preset in CMakePresets.json, which names it to this file by these cache
# variables:
#   CROSS_TRIPLE               the cross toolchain's (/usr/TRIPLE, TRIPLE-g++)
#   CROSS_DEBIAN_ARCHITECTURE  Debian's name of the processor
#   CROSS_PROCESSOR            CMAKE_SYSTEM_PROCESSOR, which the archives'
#                              names take: `uname -m`'s name there, but for
#                              MIPS, where that does not tell the byte
#                              order, Debian's
#   CROSS_QEMU                 qemu-user's name of it (qemu-CROSS_QEMU)
#   CROSS_RUNS_NATIVELY        where this machine's processor runs the
#                              target's programs itself: they are started
#                              through the target's own dynamic loader from
#                              the cross toolchain (CROSS_LOADER, under
#                              /usr/TRIPLE), not under qemu-user
set(CMAKE_SYSTEM_NAME Linux)
# CMake reads this file again for each of its checks (try_compile), which
# sees the preset's variables only where they are passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
     CROSS_TRIPLE CROSS_DEBIAN_ARCHITECTURE CROSS_PROCESSOR CROSS_QEMU CROSS_RUNS_NATIVELY CROSS_LOADER)
if(NOT CROSS_TRIPLE OR NOT CROSS_DEBIAN_ARCHITECTURE OR NOT CROSS_PROCESSOR)
  message(FATAL_ERROR "cmake/linux-cross.cmake needs CROSS_TRIPLE, CROSS_DEBIAN_ARCHITECTURE and "
                      "CROSS_PROCESSOR: configure with the preset of a processor (cmake --list-presets)")
endif()
set(CMAKE_SYSTEM_PROCESSOR ${CROSS_PROCESSOR})

include(${CMAKE_CURRENT_LIST_DIR}/required_tools.cmake)
# cmake/emulator.cmake reads this file for the emulator alone, which
# needs no compiler.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  require_program(CROSS_CXX_COMPILER ${CROSS_TRIPLE}-g++ cross_compiler)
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

# What runs the target's programs here: CROSS_EMULATOR a statically linked
# one as it is, CMAKE_CROSSCOMPILING_EMULATOR the build's own (the tests'),
# with the target's C library from the cross toolchain.  The tests need it
# (see CMakeLists.txt); the packages do not.
if(CROSS_RUNS_NATIVELY)
  # A static program needs nothing; a dynamic one names the loader of the
  # target's own system (/lib/ld-linux.so.2), which is not here: the cross
  # toolchain's is started in its place, with the cross toolchain's
  # libraries.
  set(CROSS_EMULATOR_NAME /usr/${CROSS_TRIPLE}/${CROSS_LOADER})
  set(CROSS_EMULATOR_THING cross_loader)
  set(CROSS_EMULATOR)
  if(EXISTS ${CROSS_EMULATOR_NAME})
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR_NAME} --library-path /usr/${CROSS_TRIPLE}/lib)
  endif()
  return()
endif()
if(NOT CROSS_QEMU)
  message(FATAL_ERROR "cmake/linux-cross.cmake needs CROSS_QEMU, or CROSS_RUNS_NATIVELY")
endif()
set(CROSS_EMULATOR_NAME qemu-${CROSS_QEMU})
set(CROSS_EMULATOR_THING qemu)
find_program(CROSS_EMULATOR ${CROSS_EMULATOR_NAME})
if(CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CROSS_EMULATOR}" -L /usr/${CROSS_TRIPLE})
endif()
