# The version a build names itself by, and its date.  A release is the
# commit tagged vX.Y.Z, dated by its heading in CHANGELOG.md
# ("## [1.1.0] - 2026-12-25"); any other commit builds as
# X.Y.Z+git.N.HASH, N commits after the tag vX.Y.Z, dated by the commit
# (X.Y.Z+git.HASH where no tag is reachable, as in a shallow clone, X.Y.Z
# then the newest release in CHANGELOG.md).  Uncommitted changes add
# ".dirty".  Sets, before project():
#   RELEASE_VERSION  X.Y.Z, the release the build is or follows
#   BUILD_VERSION    the version as above
#   BUILD_DATE       its date, YYYY-MM-DD
# The commit is told by git, or, in a tree that git archive wrote, by
# cmake/git_archive.txt, whose line git archive fills in ("TIME HASH
# [DESCRIPTION] [dirty]", the format git is asked for here too).  Without
# either the version is X.Y.Z+unknown.
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md)
set(archive_file ${CMAKE_CURRENT_LIST_DIR}/git_archive.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} ${archive_file})
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

set(version_pattern "[0-9]+\\.[0-9]+\\.[0-9]+")
file(STRINGS ${changelog} releases REGEX "^## \\[${version_pattern}\\] - [0-9]+-[0-9]+-[0-9]+$")
if(NOT releases MATCHES "^## \\[(${version_pattern})\\]")
  message(FATAL_ERROR "CHANGELOG.md has no release heading \"## [X.Y.Z] - YYYY-MM-DD\"")
endif()
set(RELEASE_VERSION ${CMAKE_MATCH_1})

file(STRINGS ${archive_file} commit LIMIT_COUNT 1)
if(commit MATCHES "^\\$Format:(.*)\\$$")
  set(format ${CMAKE_MATCH_1})
  set(commit "")
  find_program(GIT_PROGRAM git)
  if(GIT_PROGRAM)
    execute_process(COMMAND ${GIT_PROGRAM} rev-parse --show-toplevel --git-path logs/HEAD
                    WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE git_paths ERROR_QUIET)
    string(REPLACE "\n" ";" git_paths "${git_paths}")
  endif()
  # Only this tree's own repository, not one it happens to lie in.
  if(git_paths MATCHES "^([^;]+);([^;]+)" AND CMAKE_MATCH_1 STREQUAL source_dir)
    get_filename_component(head_log ${CMAKE_MATCH_2} ABSOLUTE BASE_DIR ${source_dir})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
    execute_process(COMMAND ${GIT_PROGRAM} log -1 --format=${format} WORKING_DIRECTORY ${source_dir}
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${GIT_PROGRAM} status --porcelain --untracked-files=no WORKING_DIRECTORY ${source_dir}
                    OUTPUT_VARIABLE changes COMMAND_ERROR_IS_FATAL ANY)
    if(NOT changes STREQUAL "")
      string(APPEND commit " dirty")
    endif()
  endif()
endif()

set(BUILD_VERSION ${RELEASE_VERSION}+unknown)
set(BUILD_DATE "")
if(commit MATCHES "^([0-9]+) ([0-9a-f]+) ?(v(${version_pattern})(-([0-9]+)-g([0-9a-f]+))?)? ?(dirty)?$")
  set(commit_time ${CMAKE_MATCH_1})
  string(SUBSTRING ${CMAKE_MATCH_2} 0 12 hash)
  set(dirty ${CMAKE_MATCH_8})
  if(NOT CMAKE_MATCH_3)
    set(BUILD_VERSION ${RELEASE_VERSION}+git.${hash})
  elseif(CMAKE_MATCH_5)
    set(RELEASE_VERSION ${CMAKE_MATCH_4})
    set(BUILD_VERSION ${RELEASE_VERSION}+git.${CMAKE_MATCH_6}.${CMAKE_MATCH_7})
  else()
    set(RELEASE_VERSION ${CMAKE_MATCH_4})
    set(BUILD_VERSION ${RELEASE_VERSION})
    if(NOT dirty)
      string(REPLACE "." "\\." release_pattern ${RELEASE_VERSION})
      list(FILTER releases INCLUDE REGEX "^## \\[${release_pattern}\\] ")
      if(NOT releases MATCHES "- ([0-9]+-[0-9]+-[0-9]+)$")
        message(FATAL_ERROR "The release v${RELEASE_VERSION} has no heading \"## [${RELEASE_VERSION}] - YYYY-MM-DD\" in CHANGELOG.md")
      endif()
      set(BUILD_DATE ${CMAKE_MATCH_1})
    endif()
  endif()
  if(dirty AND BUILD_VERSION MATCHES "\\+")
    string(APPEND BUILD_VERSION .dirty)
  elseif(dirty)
    string(APPEND BUILD_VERSION +dirty)
  endif()
  if(NOT BUILD_DATE)
    # string(TIMESTAMP) formats SOURCE_DATE_EPOCH where that is set.
    set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    string(TIMESTAMP BUILD_DATE "%Y-%m-%d" UTC)
    if(saved_epoch STREQUAL "")
      unset(ENV{SOURCE_DATE_EPOCH})
    else()
      set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
    endif()
  endif()
elseif(NOT commit STREQUAL "")
  message(FATAL_ERROR "cmake/git_archive.txt: \"${commit}\" is no \"TIME HASH [DESCRIPTION] [dirty]\"")
endif()
if(NOT BUILD_DATE)
  list(GET releases 0 newest)
  string(REGEX MATCH "[0-9]+-[0-9]+-[0-9]+$" BUILD_DATE "${newest}")
endif()
message(STATUS "Version ${BUILD_VERSION}, of ${BUILD_DATE}")
