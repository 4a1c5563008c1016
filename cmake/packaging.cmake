# What is installed, and the packages cpack makes of it in the builds of the
# package-* presets (RELEASE_PACKAGES): a tar.gz and a Debian package on
# Linux, a zip on Windows.  Each holds the program, stripped, and the
# licence, and comes out byte-for-byte the same when made again from the
# same sources (see cmake/reproducible_packages.cmake).

# RELEASE_DATE and the like, from CHANGELOG.md.
include(${CMAKE_CURRENT_LIST_DIR}/release_date.cmake)
set(PACKAGE_MAINTAINER "translate-points developers <maintainers@users.noreply.c-seed-2084ba69.example>")

# The parts that are installed, each a component:
#   program           the program (on Windows beside README.txt and LICENSE.txt);
#   manual            the manual page;
#   archive_docs      LICENSE;
#   debian_docs       the copyright file and changelog of the Debian package;
#   portable_program  the Linux archives' program, linked statically.
# The last two go into their packages only, not into an install.
include(GNUInstallDirs)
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
  string(REPLACE "@VERSION@" "${PROJECT_VERSION}" text "${text}")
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
  # The manual page and the Debian changelog, compressed as Debian wants
  # them: at the highest level, without a name or time stamp inside.
  find_program(GZIP gzip REQUIRED)
  configure_file(man/translate-points.1.in translate-points.1 @ONLY)
  configure_file(packaging/changelog.Debian.in changelog @ONLY)
  foreach(name translate-points.1 changelog)
    add_custom_command(OUTPUT ${name}.gz
      COMMAND ${GZIP} -9nc ${name} > ${name}.gz
      DEPENDS ${CMAKE_BINARY_DIR}/${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS translate-points.1.gz changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/translate-points.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)

  # The licence: LICENSE in the archives; in the Debian package, the
  # copyright file that Debian's policy asks for, which holds it.
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT archive_docs)
  file(READ LICENSE license_text)
  string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" license_text "${license_text}")
  string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
  string(REGEX REPLACE "\n([^\n])" "\n \\1" license_text " ${license_text}")
  configure_file(packaging/copyright.in copyright @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian_docs EXCLUDE_FROM_ALL)
endif()

if(NOT RELEASE_PACKAGES)
  return()
endif()

# The Debian name of the target's architecture: the toolchain file's in a
# cross build, else dpkg's name of this machine's.
if(CROSS_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CROSS_DEBIAN_ARCHITECTURE})
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
else()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
endif()

# The tools that write the archives (see cmake/reproducible_packages.cmake).
# The Debian package's Depends come from dpkg-shlibdeps (dpkg-dev); a
# package without them is never made (see cmake/cpack_generators.cmake).
if(WIN32)
  require_program(ZIP zip zip)
  set(CPACK_ZIP ${ZIP})
else()
  require_program(TAR tar tar)
  set(CPACK_TAR ${TAR})
  set(CPACK_GZIP ${GZIP})
  require_program(DPKG_SHLIBDEPS dpkg-shlibdeps dpkg-dev)
  set(CPACK_DPKG_SHLIBDEPS ${DPKG_SHLIBDEPS})
  set(CPACK_PROGRAM_FILE ${CMAKE_BINARY_DIR}/translate-points)
  if(CROSS_TRIPLE)
    # The target's C library, in the cross toolchain.
    set(CPACK_CROSS_LIBRARY_DIR /usr/${CROSS_TRIPLE}/lib)
  endif()
endif()

set(CPACK_PACKAGE_NAME translate-points)
set(CPACK_PACKAGE_VENDOR "translate-points")
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "translate points of the plane by a fixed offset")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_generators.cmake)
# The time of every file in every package, unless SOURCE_DATE_EPOCH says
# otherwise when cpack runs.
set(CPACK_RELEASE_EPOCH ${RELEASE_EPOCH})
# The build whose components each package takes.
set(CPACK_BUILD_DIRECTORY ${CMAKE_BINARY_DIR})
# The same packages from the same sources, whoever makes them with whatever
# umask (cmake/reproducible_packages.cmake); then SHA256SUMS beside them.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible_packages.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible_packages.cmake
                             ${PROJECT_SOURCE_DIR}/cmake/write_checksums.cmake)
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_SYSTEM_NAME)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description, after the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "translate-points is a small console program. The user types an offset
pair, then point after point, one number a line; for each point it prints
the translated pair in single precision with six decimals, so that the
rounding of single precision shows. It reads files and pipes as well as a
terminal, with Unix, Windows and old Mac line ends, and reports every line
it cannot use with its line number.")
include(CPack)
