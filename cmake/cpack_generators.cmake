# Read by cpack for each generator.

# One time for every file and archive member, so that the same sources give
# the same packages: SOURCE_DATE_EPOCH where it is set, else the release
# date.  cpack then also leaves the time out of the gzip headers.  Owners,
# modes and the order of the files: see cmake/reproducible_packages.cmake.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_RELEASE_EPOCH})
endif()

# Which components each package holds (see cmake/packaging.cmake), put
# together in one tree: the Debian package, the program linked to the
# system's C library, and the copyright file and changelog that Debian's
# policy asks for in place of LICENSE; the Linux archive, the statically
# linked program and LICENSE.  The zip holds what an install does.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(components program manual debian_docs)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(components portable_program manual archive_docs)
endif()
if(components)
  set(CPACK_INSTALL_CMAKE_PROJECTS)
  foreach(component IN LISTS components)
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_BUILD_DIRECTORY} translate-points ${component} /)
  endforeach()
endif()

# The Debian package's Depends, from dpkg-shlibdeps on the program; a cross
# build's C library is found in the cross toolchain, whose package names it
# with the target's architecture (libc6:arm64), and the package depends on
# it by its own name.  A package without Depends is never made.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT EXISTS "${CPACK_DPKG_SHLIBDEPS}")
    message(FATAL_ERROR "dpkg-shlibdeps is missing: it comes with the Debian package dpkg-dev.")
  endif()
  set(work ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps)
  file(MAKE_DIRECTORY ${work}/debian)
  file(TOUCH ${work}/debian/control)
  set(library_dirs)
  if(CPACK_CROSS_LIBRARY_DIR)
    set(library_dirs -l${CPACK_CROSS_LIBRARY_DIR})
  endif()
  # It warns that the program is not in a package's folder: it is not meant
  # to be, and is told what is wanted.
  execute_process(COMMAND ${CPACK_DPKG_SHLIBDEPS} -O ${library_dirs} ${CPACK_PROGRAM_FILE}
                  WORKING_DIRECTORY ${work} OUTPUT_VARIABLE depends ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed on ${CPACK_PROGRAM_FILE}:\n${errors}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=" "" depends "${depends}")
  string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" depends "${depends}")
  string(STRIP "${depends}" CPACK_DEBIAN_PACKAGE_DEPENDS)
  if(CPACK_DEBIAN_PACKAGE_DEPENDS STREQUAL "")
    message(FATAL_ERROR "dpkg-shlibdeps found no Depends for ${CPACK_PROGRAM_FILE}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
