# Read by cpack for each generator.  The Debian package holds the copyright
# file and changelog that Debian's policy asks for, in place of LICENSE;
# the archives hold everything installed.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL program debian_docs)
endif()
