# What is installed, and, in the builds of the package-* presets
# (RELEASE_PACKAGES), the target "packages", which makes the release
# packages of it with packaging/make_packages: a Debian package and a tar.gz
# on Linux, a zip on Windows.

# The parts that are installed, each a component:
#   program           the program (on Windows beside README.txt and LICENSE.txt);
#   manual            the manual page;
#   licence           LICENSE;
#   portable_program  the Linux archives' program, linked statically, which
#                     goes into them alone, not into an install.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(WIN32)
  install(TARGETS translate-points RUNTIME DESTINATION . COMPONENT program)
else()
  install(TARGETS translate-points RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endif()
if(TARGET translate-points-portable)
  install(TARGETS translate-points-portable RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT portable_program EXCLUDE_FROM_ALL)
endif()

# A text file with CR LF line ends, as Windows' editors expect them, and
# the version in place of @VERSION@.
function(write_with_crlf source destination)
  file(READ ${source} text)
  string(REPLACE "@VERSION@" "${BUILD_VERSION}" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

if(WIN32)
  write_with_crlf(${PROJECT_SOURCE_DIR}/packaging/README.windows.txt ${CMAKE_BINARY_DIR}/README.txt)
  write_with_crlf(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION . COMPONENT program)
else()
  # The manual page, compressed as Debian wants it: at the highest level,
  # without a name or time stamp inside.
  find_program(GZIP gzip REQUIRED)
  configure_file(man/translate-points.1.in translate-points.1 @ONLY)
  add_custom_command(OUTPUT translate-points.1.gz
    COMMAND ${GZIP} -9nc translate-points.1 > translate-points.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/translate-points.1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
  add_custom_target(manual_page ALL DEPENDS translate-points.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/translate-points.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
endif()

if(NOT RELEASE_PACKAGES)
  return()
endif()

# The packaging tools, and, for the Debian package, the Debian name of the
# target's architecture (the toolchain file's in a cross build, else dpkg's
# name of this machine's) and, in a cross build, where the target's
# libraries are, for the Depends (lib64 too, where 64-bit MIPS has its
# loader).
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" archive_system)
set(debian_arguments)
if(WIN32)
  require_program(ZIP zip zip)
else()
  require_program(TAR tar tar)
  require_program(DPKG_DEB dpkg-deb dpkg)
  require_program(DPKG_SHLIBDEPS dpkg-shlibdeps dpkg-dev)
  if(CROSS_DEBIAN_ARCHITECTURE)
    set(debian_arguments ${CROSS_DEBIAN_ARCHITECTURE})
    foreach(folder lib lib64)
      if(EXISTS /usr/${CROSS_TRIPLE}/${folder})
        list(APPEND debian_arguments /usr/${CROSS_TRIPLE}/${folder})
      endif()
    endforeach()
  else()
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE debian_arguments
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
add_custom_target(packages
  COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND} bash ${PROJECT_SOURCE_DIR}/packaging/make_packages
          ${CMAKE_BINARY_DIR} ${BUILD_VERSION} ${BUILD_DATE} ${archive_system} ${debian_arguments}
  VERBATIM)
add_dependencies(packages translate-points)
if(NOT WIN32)
  add_dependencies(packages translate-points-portable manual_page)
endif()
