# Run by cpack after each generator: adds the SHA-256 sums of the packages it
# made to SHA256SUMS in the folder it puts them in, in the form
# sha256sum --check reads.
set(sums_file ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  set(lines "")
  if(EXISTS ${sums_file})
    file(STRINGS ${sums_file} lines)
    list(FILTER lines EXCLUDE REGEX "  ${name}$")
  endif()
  file(SHA256 ${package} sum)
  list(APPEND lines "${sum}  ${name}")
  list(SORT lines)
  list(JOIN lines "\n" text)
  file(WRITE ${sums_file} "${text}\n")
endforeach()
