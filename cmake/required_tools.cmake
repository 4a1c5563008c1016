# What a build needs from the system, checked as it is configured: where a
# tool or library is missing, configuring names the Debian packages that
# bring it, every missing one at once, so that one round of installing
# brings them all.  It also writes them, a word each, to
# missing-packages.txt in the build folder, for scripts (.ci/run).

# The Debian packages of each thing a build may need: the one table that
# every message about a missing thing reads.  TRIPLE and ARCH stand for
# the cross build's CROSS_TRIPLE and CROSS_DEBIAN_ARCHITECTURE.
set(packages_of_make make)
set(packages_of_ninja ninja-build)
set(packages_of_gxx g++)
set(packages_of_clang clang)
set(packages_of_libcxx libc++-dev libc++abi-dev)
set(packages_of_clang_runtime libclang-rt-dev)
set(packages_of_fast_float libfast-float-dev)
set(packages_of_googletest libgtest-dev)
set(packages_of_googletest_sources googletest)
set(packages_of_benchmark libbenchmark-dev)
set(packages_of_manual_page_tools groff-base man-db)
set(packages_of_cross_compiler g++-TRIPLE)
set(packages_of_cross_loader libc6-ARCH-cross)
set(packages_of_static_libc libc6-dev)
set(packages_of_cross_static_libc libc6-dev-ARCH-cross)
set(packages_of_qemu qemu-user)
set(packages_of_mingw_compiler g++-mingw-w64-x86-64-posix)
set(packages_of_wine wine64)
set(packages_of_tar tar)
set(packages_of_zip zip)

# packages_of(VARIABLE THING): the packages of THING, as the table names
# them, in VARIABLE.
function(packages_of variable thing)
  if(NOT DEFINED packages_of_${thing})
    message(FATAL_ERROR "cmake/required_tools.cmake: no packages of \"${thing}\" in its table")
  endif()
  set(packages ${packages_of_${thing}})
  list(TRANSFORM packages REPLACE "TRIPLE" "${CROSS_TRIPLE}")
  list(TRANSFORM packages REPLACE "ARCH" "${CROSS_DEBIAN_ARCHITECTURE}")
  set(${variable} ${packages} PARENT_SCOPE)
endfunction()

# missing_packages(WHAT THING): notes that WHAT is missing, and the packages
# of THING that bring it, for stop_if_packages_missing(); in a script
# (cmake -P), stops at once.
function(missing_packages what thing)
  packages_of(packages ${thing})
  list(LENGTH packages count)
  list(JOIN packages " " names)
  if(count EQUAL 1)
    set(names "the Debian package ${names}")
  else()
    set(names "the Debian packages ${names}")
  endif()
  set_property(GLOBAL APPEND_STRING PROPERTY missing_things "${what} is missing: it comes with ${names}.\n")
  set_property(GLOBAL APPEND PROPERTY missing_packages ${packages})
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
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    file(WRITE ${CMAKE_BINARY_DIR}/missing-packages.txt "${packages}\n")
  endif()
  message(FATAL_ERROR "${things}Install (sudo apt-get install -y ${packages}) and try again.")
endfunction()

# require_program(VARIABLE NAME THING): the full path of program NAME in
# VARIABLE, or THING's packages named as missing.
function(require_program variable name thing)
  find_program(${variable} ${name})
  if(NOT ${variable})
    missing_packages("${name}" ${thing})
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
    missing_packages("${CROSS_EMULATOR_NAME}, which runs this build's tests," ${CROSS_EMULATOR_THING})
  endif()
  if(GOOGLETEST_FROM_SOURCE AND NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    missing_packages("GoogleTest's sources (${GOOGLETEST_SOURCE_DIR})" googletest_sources)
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
  file(REMOVE ${CMAKE_BINARY_DIR}/missing-packages.txt)
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    find_program(make_program NAMES gmake make NO_CACHE)
    if(NOT make_program)
      missing_packages(make make)
    endif()
  elseif(CMAKE_GENERATOR MATCHES "Ninja")
    find_program(ninja_program ninja NO_CACHE)
    if(NOT ninja_program)
      missing_packages(ninja ninja)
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
  set(compiler_thing gxx)
  if(compiler MATCHES "clang")
    set(compiler_thing clang)
  endif()
  find_program(compiler_path ${compiler} NO_CACHE)
  if(NOT compiler_path)
    missing_packages("The C++ compiler ${compiler}" ${compiler_thing})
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
      missing_packages("libc++, the C++ library of -stdlib=libc++," libcxx)
    endif()
  endif()
  stop_before_project()
endfunction()
