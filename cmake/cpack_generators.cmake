# Read by cpack for each generator.  The Debian package holds the copyright
# file and changelog that Debian's policy asks for, in place of LICENSE;
# the archives hold everything installed.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL program debian_docs)
endif()

# A cross build: dpkg-shlibdeps finds the target's C library in the cross
# toolchain, whose package names it with the target's architecture
# (libc6:arm64); the package depends on it by its own name.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_CROSS_LIBRARY_DIR)
  set(work ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps)
  file(MAKE_DIRECTORY ${work}/debian)
  file(TOUCH ${work}/debian/control)
  execute_process(COMMAND dpkg-shlibdeps -O -l${CPACK_CROSS_LIBRARY_DIR} ${CPACK_PROGRAM_FILE}
                  WORKING_DIRECTORY ${work} OUTPUT_VARIABLE depends ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "^shlibs:Depends=" "" depends "${depends}")
  string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" depends "${depends}")
  string(STRIP "${depends}" CPACK_DEBIAN_PACKAGE_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
