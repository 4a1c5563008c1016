# Run by cpack for each generator, before it makes the package and after:
# the same sources give the same package, byte for byte, whoever makes it,
# wherever, with whatever umask or time zone.  Every time in it is
# SOURCE_DATE_EPOCH (see cmake/cpack_generators.cmake), every owner root,
# every folder 755 and every file 644 or 755, in the order of their names.
#
# cpack alone gets some of that wrong: its archives take the owner of the
# files from whoever made them, and their order from the file system; its
# zip writes local times; the folders it makes and the members of its .deb
# have the modes of the umask.  So here, before, the folders of the staged
# tree get their modes; after, the archives are written again from that
# tree with GNU tar and gzip -n, and Info-ZIP zip without extra fields, and
# the .deb's members get the mode Debian's own tools give them.
set(epoch $ENV{SOURCE_DATE_EPOCH})

if(NOT DEFINED CPACK_PACKAGE_FILES)
  # Before: the staged tree.
  file(GLOB_RECURSE folders LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
  foreach(folder IN LISTS folders ITEMS ${CPACK_TEMPORARY_DIRECTORY})
    if(IS_DIRECTORY ${folder} AND NOT IS_SYMLINK ${folder})
      file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
  return()
endif()

# After: the package, still in cpack's own folder, whence cpack copies it.
get_filename_component(stage_parent ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
get_filename_component(stage_name ${CPACK_TEMPORARY_DIRECTORY} NAME)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(CPACK_GENERATOR STREQUAL "TGZ")
    execute_process(
      COMMAND ${CPACK_TAR} --create --format=gnu --sort=name --owner=root:0 --group=root:0
              --mtime=@${epoch} --mode=u=rwX,go=rX --directory=${stage_parent} ${stage_name}
      COMMAND ${CPACK_GZIP} -9n
      OUTPUT_FILE ${package} RESULTS_VARIABLE statuses)
    if(NOT statuses MATCHES "^0;0$")
      message(FATAL_ERROR "tar or gzip failed (${statuses}) on ${package}")
    endif()
  elseif(CPACK_GENERATOR STREQUAL "ZIP")
    # Files only, sorted (as GLOB_RECURSE gives them), each with the one
    # time, which the zip holds as a local time: that of UTC.
    file(GLOB_RECURSE files RELATIVE ${stage_parent} ${CPACK_TEMPORARY_DIRECTORY}/*)
    execute_process(COMMAND touch -h -d @${epoch} ${files} WORKING_DIRECTORY ${stage_parent}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${package})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${CPACK_ZIP} --quiet -9 -X ${package} ${files}
                    WORKING_DIRECTORY ${stage_parent} COMMAND_ERROR_IS_FATAL ANY)
  elseif(CPACK_GENERATOR STREQUAL "DEB")
    # An ar archive: "!<arch>\n", then each member's 60-byte header (its
    # mode, in octal, at byte 40 of it; its size at byte 48) and its bytes,
    # padded to an even length.
    file(READ ${package} magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
      message(FATAL_ERROR "${package} is no ar archive")
    endif()
    file(SIZE ${package} package_size)
    set(mode_file ${CPACK_TOPLEVEL_DIRECTORY}/member_mode)
    file(WRITE ${mode_file} "100644  ")
    set(offset 8)
    while(offset LESS package_size)
      math(EXPR size_offset "${offset} + 48")
      file(READ ${package} member_size OFFSET ${size_offset} LIMIT 10)
      string(STRIP "${member_size}" member_size)
      math(EXPR mode_offset "${offset} + 40")
      execute_process(COMMAND dd of=${package} bs=1 seek=${mode_offset} conv=notrunc status=none
                      INPUT_FILE ${mode_file} COMMAND_ERROR_IS_FATAL ANY)
      math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
  endif()
endforeach()
