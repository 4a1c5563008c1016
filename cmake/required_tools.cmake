# What a build needs from the system, checked as it is configured: where a
# tool or library is missing, configuring stops at once and names the Debian
# packages that bring it (README.md lists them for each preset).

# missing_packages(WHAT PACKAGE...): stop, naming what is missing and the
# packages to install.
function(missing_packages what)
  list(LENGTH ARGN count)
  list(JOIN ARGN " " packages)
  if(count EQUAL 1)
    set(names "the Debian package ${packages}")
  else()
    set(names "the Debian packages ${packages}")
  endif()
  message(FATAL_ERROR "${what} is missing: it comes with ${names}.\n"
                      "Install (sudo apt-get install -y ${packages}) and try again.")
endfunction()

# require_program(VARIABLE NAME PACKAGE): the full path of program NAME in
# VARIABLE, or stop.
function(require_program variable name package)
  find_program(${variable} ${name})
  if(NOT ${variable})
    missing_packages("${name}" ${package})
  endif()
endfunction()

# Before project(), which would otherwise fail inside CMake's own checks
# without a word of what to install, or with CMake's own errors after the
# word: the build tool, and the C++ compiler and its standard library, or,
# where a toolchain file names them, what it checks itself (its compilers),
# read here once before project() reads it.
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
  # libc++ nor libc++abi.
  if(CMAKE_CXX_FLAGS MATCHES "-stdlib=libc\\+\\+")
    set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/libcxx_probe)
    file(WRITE ${probe}.cpp "#include <string>\nint main() { return static_cast<int>(std::string(\"libc++\").size()); }\n")
    execute_process(COMMAND ${compiler_path} -stdlib=libc++ ${probe}.cpp -o ${probe}
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      missing_packages("libc++, the C++ library of -stdlib=libc++," libc++-dev libc++abi-dev)
    endif()
  endif()
endfunction()
