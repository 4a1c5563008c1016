# What a build needs from the system, checked as it is configured: where a
# tool or library is missing, configuring names the Debian packages that
# bring it (HACKING.md lists them for each preset), every missing one at
# once, so that one round of installing brings them all.

# missing_packages(WHAT PACKAGE...): notes what is missing and the packages
# that bring it, for stop_if_packages_missing(); in a script (cmake -P),
# stops at once.
function(missing_packages what)
  list(LENGTH ARGN count)
  list(JOIN ARGN " " packages)
  if(count EQUAL 1)
    set(names "the Debian package ${packages}")
  else()
    set(names "the Debian packages ${packages}")
  endif()
  set_property(GLOBAL APPEND_STRING PROPERTY missing_things "${what} is missing: it comes with ${names}.\n")
  set_property(GLOBAL APPEND PROPERTY missing_packages ${ARGN})
  if(CMAKE_SCRIPT_MODE_FILE)
    stop_if_packages_missing()
  endif()
endfunction()

# stop_if_packages_missing(): stops, where anything is missing, naming each
# thing and every package to install.
function(stop_if_packages_missing)
  get_property(things GLOBAL PROPERTY missing_things)
  get_property(packages GLOBAL PROPERTY missing_packages)
  if(NOT packages)
    return()
  endif()
  list(REMOVE_DUPLICATES packages)
  list(JOIN packages " " packages)
  message(FATAL_ERROR "${things}Install (sudo apt-get install -y ${packages}) and try again.")
endfunction()

# require_program(VARIABLE NAME PACKAGE): the full path of program NAME in
# VARIABLE, or stop.
function(require_program variable name package)
  find_program(${variable} ${name})
  if(NOT ${variable})
    missing_packages("${name}" ${package})
  endif()
endfunction()

# require_test_tools(): what the tests need that no compiler is needed to
# find: the emulator that runs a cross build's tests (its toolchain file
# names it), and GoogleTest's sources where it is built from them.  Asked
# after project(), and before it where the compiler is missing, so that
# they are named with it.
function(require_test_tools)
  if(DEFINED BUILD_TESTING AND NOT BUILD_TESTING)
    return()
  endif()
  if(CROSS_EMULATOR_NAME AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    missing_packages("${CROSS_EMULATOR_NAME}, which runs this build's tests," ${CROSS_EMULATOR_PACKAGE})
  endif()
  if(GOOGLETEST_FROM_SOURCE AND NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    missing_packages("GoogleTest's sources (${GOOGLETEST_SOURCE_DIR})" googletest)
  endif()
endfunction()

# stop_before_project(): stops where the build tools are missing, naming
# with them what the tests need beside them.
macro(stop_before_project)
  get_property(build_tools_missing GLOBAL PROPERTY missing_packages)
  if(build_tools_missing)
    require_test_tools()
  endif()
  stop_if_packages_missing()
endmacro()

# Before project(), which would otherwise fail inside CMake's own checks
# without a word of what to install, or with CMake's own errors after the
# word: the build tool, and the C++ compiler and its standard library, or,
# where a toolchain file names them, what it checks itself (its compilers),
# read here once before project() reads it.  What is missing of them stops
# the configure here, all named at once; what is missing later (libraries,
# emulators, packaging tools) is named at its end (CMakeLists.txt).
function(require_build_tools)
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    find_program(make_program NAMES gmake make NO_CACHE)
    if(NOT make_program)
      missing_packages(make make)
    endif()
  elseif(CMAKE_GENERATOR MATCHES "Ninja")
    find_program(ninja_program ninja NO_CACHE)
    if(NOT ninja_program)
      missing_packages(ninja ninja-build)
    endif()
  endif()
  if(CMAKE_TOOLCHAIN_FILE)
    include(${CMAKE_TOOLCHAIN_FILE})
    stop_before_project()
    return()
  endif()
  if(CMAKE_CXX_COMPILER)
    set(compiler ${CMAKE_CXX_COMPILER})
  elseif(DEFINED ENV{CXX})
    set(compiler $ENV{CXX})
  else()
    set(compiler c++)
  endif()
  set(package g++)
  if(compiler MATCHES "clang")
    set(package clang)
  endif()
  find_program(compiler_path ${compiler} NO_CACHE)
  if(NOT compiler_path)
    missing_packages("The C++ compiler ${compiler}" ${package})
  endif()
  # Clang with libc++ (the libcxx preset): Debian's clang brings neither
  # libc++ nor libc++abi.  Without the compiler nothing can tell whether
  # they are there: they are named with it.
  if(CMAKE_CXX_FLAGS MATCHES "-stdlib=libc\\+\\+")
    set(status 1)
    if(compiler_path)
      set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/libcxx_probe)
      file(WRITE ${probe}.cpp "#include <string>\nint main() { return static_cast<int>(std::string(\"libc++\").size()); }\n")
      execute_process(COMMAND ${compiler_path} -stdlib=libc++ ${probe}.cpp -o ${probe}
                      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(NOT status EQUAL 0)
      missing_packages("libc++, the C++ library of -stdlib=libc++," libc++-dev libc++abi-dev)
    endif()
  endif()
  stop_before_project()
endfunction()
