# What is installed, and, where RELEASE_PACKAGES is on, the target
# "packages": packaging/make_packages makes the portable release package of
# it, a tar.gz on Linux, a zip on Windows.  (The Debian package installs the
# build as it is, from debian/.)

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

# The release packages' programs are hardened as Debian hardens its own
# (dpkg-buildflags with hardening=+all; PIE, RELRO and BIND_NOW: CMakeLists.txt):
# the stack protector and fortified C library calls.  The source folder is
# left out of what the build records, so a build elsewhere is the same.
target_compile_options(project_options INTERFACE "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_compile_options(project_options INTERFACE
    -fstack-protector-strong -Wformat -Werror=format-security -Wdate-time -D_FORTIFY_SOURCE=2)
endif()

# The packaging tools, and the name of the archives' system
# (linux-x86_64, windows-x86_64 and the like).
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" archive_system)
if(WIN32)
  require_program(ZIP zip zip)
else()
  require_program(TAR tar tar)
endif()
add_custom_target(packages
  COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND} bash ${PROJECT_SOURCE_DIR}/packaging/make_packages
          ${CMAKE_BINARY_DIR} ${BUILD_VERSION} ${BUILD_DATE} ${archive_system}
  VERBATIM)
add_dependencies(packages translate-points)
if(NOT WIN32)
  add_dependencies(packages translate-points-portable manual_page)
endif()
