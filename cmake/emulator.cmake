# Prints, one word a line, the command that runs a program of a cross
# build's target on this machine, as the toolchain file names it, for a
# processor's preset with that preset's variables (.ci/processors --cmake):
#   cmake -D TOOLCHAIN_FILE=cmake/linux-cross.cmake $(.ci/processors --cmake aarch64) \
#         -D LINKING=static -P cmake/emulator.cmake
#   cmake -D TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -D LINKING=static -P cmake/emulator.cmake
# LINKING is "static" for a self-contained program (the archives', the
# Windows .exe), "dynamic" for one that needs the target's C library (the
# Debian package's).  Prints nothing for a static program of a processor
# that this machine's runs itself (CROSS_RUNS_NATIVELY).  Stops, naming the
# package, where the emulator is missing.
cmake_minimum_required(VERSION 3.25)
include(${TOOLCHAIN_FILE})
if(LINKING STREQUAL "static")
  set(command ${CROSS_EMULATOR})
elseif(LINKING STREQUAL "dynamic")
  set(command ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  message(FATAL_ERROR "LINKING is static or dynamic, not \"${LINKING}\"")
endif()
if(NOT command AND NOT (CROSS_RUNS_NATIVELY AND LINKING STREQUAL "static"))
  missing_packages(${CROSS_EMULATOR_NAME} ${CROSS_EMULATOR_THING})
endif()
if(command)
  list(JOIN command "\n" command)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${command}")
endif()
