# Cross build for 64-bit Windows with mingw-w64 (Debian's
# g++-mingw-w64-x86-64-posix); tests run under wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

include(${CMAKE_CURRENT_LIST_DIR}/required_tools.cmake)
# cmake/emulator.cmake reads this file for the emulator alone, which
# needs no compiler.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  require_program(CROSS_CXX_COMPILER x86_64-w64-mingw32-g++-posix mingw_compiler)
endif()
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${CROSS_CXX_COMPILER})
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers from the cross toolchain only; packages (such as
# header-only fast_float's) may come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# wine runs the .exe, which needs no DLL of the toolchain's: CROSS_EMULATOR
# and CMAKE_CROSSCOMPILING_EMULATOR (the tests') are one command.  The tests
# need it (see CMakeLists.txt); the zip does not.
set(CROSS_EMULATOR_NAME wine64)
set(CROSS_EMULATOR_THING wine)
find_program(WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT WINE64)
  find_program(WINE64 NAMES wine64 wine)
endif()
if(WINE64)
  # Quiet: wine's own debug messages would mix with the tests' output.  And
  # without its menu builder, which writes menu entries for a prefix's
  # programs into the user's ~/.local and ~/.config.
  set(CROSS_EMULATOR env WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d "${WINE64}")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR})
  # The server of a wine prefix, beside wine itself: the tests start and
  # stop their own (tests/wine_prefix.sh).
  get_filename_component(wine_folder "${WINE64}" DIRECTORY)
  find_program(WINESERVER NAMES wineserver PATHS "${wine_folder}" NO_DEFAULT_PATH)
endif()
