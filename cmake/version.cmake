# The version a build names itself by, and its date, as the committed tree
# tells them.  CHANGELOG.md's first heading "## [...]" decides:
#   "## [X.Y.Z] - YYYY-MM-DD"  the tree is release X.Y.Z, of that date.
#   "## [Unreleased]"          a build after release X.Y.Z, the newest one
#                              below: X.Y.Z+git.HASH, the commit's first 12
#                              hex digits, dated by the commit (in UTC).
# Tracked files that differ from the commit add ".dirty" (a release's
# "+dirty").  Where the commit cannot be told, a build between releases is
# X.Y.Z+unknown, dated as release X.Y.Z.  No tag is read, so a commit names
# itself alike in any clone or archive.
#
# git tells the commit, in this tree's own repository (not one that the
# tree lies in).  In a tree that git archive wrote, cmake/git_archive.txt
# tells it: git archive fills in its line, "TIME HASH".  " dirty" may follow
# there, where the files were copied from a changed checkout.
#
# Included before project(), it sets
#   RELEASE_VERSION  X.Y.Z, the release the build is or follows
#   BUILD_VERSION    the version as above
#   BUILD_DATE       its date, YYYY-MM-DD
# As a script:
#   cmake -P cmake/version.cmake
#       prints "BUILD_VERSION BUILD_DATE", and nothing else;
#   cmake -D CHECK_RELEASE_COMMIT=ON -P cmake/version.cmake
#       fails where CHANGELOG.md heads with a release that an earlier
#       commit dated (the commit after a release must open
#       "## [Unreleased]"); it needs git and the commits before HEAD.
cmake_minimum_required(VERSION 3.25)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. REALPATH)
set(changelog ${source_dir}/CHANGELOG.md)
set(archive_file ${source_dir}/cmake/git_archive.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} ${archive_file})
set(version_pattern "[0-9]+\\.[0-9]+\\.[0-9]+")
set(date_pattern "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]")

# read_changelog(TEXT WHERE): from the text of a CHANGELOG.md, in the
# caller's scope: changelog_release, the release that heads it or, where
# "## [Unreleased]" does, the newest below; changelog_date, that release's
# date; changelog_released, whether the release heads it.  WHERE names the
# text in an error.
function(read_changelog text where)
  string(REPLACE "\r" "" text "${text}")
  string(REGEX MATCHALL "(^|\n)## \\[[^\n]*" headings "${text}")
  if(NOT headings)
    message(FATAL_ERROR "${where} has no heading \"## [\": neither \"## [Unreleased]\" nor a release's")
  endif()
  list(TRANSFORM headings STRIP)
  list(GET headings 0 first)
  set(release_heading "^## \\[(${version_pattern})\\] - (${date_pattern})$")
  if(first MATCHES "${release_heading}")
    set(changelog_released TRUE PARENT_SCOPE)
  elseif(first STREQUAL "## [Unreleased]")
    set(changelog_released FALSE PARENT_SCOPE)
    list(FILTER headings INCLUDE REGEX "${release_heading}")
    list(LENGTH headings releases)
    if(releases EQUAL 0)
      message(FATAL_ERROR "${where} has no release heading \"## [X.Y.Z] - YYYY-MM-DD\" below \"## [Unreleased]\"")
    endif()
    list(GET headings 0 first)
    string(REGEX MATCH "${release_heading}" first "${first}")
  else()
    message(FATAL_ERROR "${where} heads with \"${first}\": its first heading \"## [\" is "
                        "\"## [Unreleased]\" or a release's, \"## [X.Y.Z] - YYYY-MM-DD\"")
  endif()
  set(changelog_release ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(changelog_date ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# In git_paths, where this tree is a git repository's own top folder: that
# top folder and the path of its HEAD's log.
set(git_paths "")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM)
  execute_process(COMMAND ${GIT_PROGRAM} rev-parse --show-toplevel --git-path logs/HEAD
                  WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE git_paths ERROR_QUIET)
  string(REPLACE "\n" ";" git_paths "${git_paths}")
  if(git_paths MATCHES "^([^;]+);([^;]+)")
    get_filename_component(top ${CMAKE_MATCH_1} REALPATH)
    if(NOT top STREQUAL source_dir)
      set(git_paths "")
    endif()
  else()
    set(git_paths "")
  endif()
endif()

# git_changelog(COMMIT): that commit's CHANGELOG.md read as above, with
# changelog_found FALSE where it has none.
function(git_changelog commit)
  execute_process(COMMAND ${GIT_PROGRAM} show ${commit}:CHANGELOG.md WORKING_DIRECTORY ${source_dir}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_QUIET)
  set(changelog_found FALSE PARENT_SCOPE)
  if(status EQUAL 0)
    read_changelog("${text}" "CHANGELOG.md of commit ${commit}")
    set(changelog_found TRUE PARENT_SCOPE)
    foreach(name changelog_release changelog_date changelog_released)
      set(${name} ${${name}} PARENT_SCOPE)
    endforeach()
  endif()
endfunction()

if(CHECK_RELEASE_COMMIT)
  if(NOT git_paths)
    message(STATUS "The release commit's check is skipped: ${source_dir} is no git checkout")
    return()
  endif()
  git_changelog(HEAD)
  if(NOT changelog_found OR NOT changelog_released)
    message(STATUS "HEAD is a commit between releases")
    return()
  endif()
  set(release ${changelog_release})
  execute_process(COMMAND ${GIT_PROGRAM} rev-parse --is-shallow-repository WORKING_DIRECTORY ${source_dir}
                  OUTPUT_VARIABLE shallow OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${GIT_PROGRAM} rev-list --parents -n 1 HEAD WORKING_DIRECTORY ${source_dir}
                  OUTPUT_VARIABLE parents OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(parents UNIX_COMMAND "${parents}")
  list(POP_FRONT parents)
  if(shallow STREQUAL "true" AND NOT parents)
    message(STATUS "The release commit's check is skipped: this shallow clone lacks the commit before HEAD")
    return()
  endif()
  foreach(parent IN LISTS parents)
    git_changelog(${parent})
    if(changelog_found AND changelog_released AND changelog_release STREQUAL release)
      message(FATAL_ERROR "HEAD builds as release ${release}, which an earlier commit (${parent}) dated: "
                          "the commit after a release opens \"## [Unreleased]\" in CHANGELOG.md")
    endif()
  endforeach()
  message(STATUS "HEAD is the commit of release ${release}")
  return()
endif()

file(READ ${changelog} text)
read_changelog("${text}" "CHANGELOG.md")
set(RELEASE_VERSION ${changelog_release})

# The commit, in git's format, where git or git archive tells it.
file(STRINGS ${archive_file} commit LIMIT_COUNT 1)
if(commit MATCHES "^\\$Format:(.*)\\$$")
  set(format ${CMAKE_MATCH_1})
  set(commit "")
  if(git_paths MATCHES "^[^;]+;([^;]+)")
    get_filename_component(head_log ${CMAKE_MATCH_1} ABSOLUTE BASE_DIR ${source_dir})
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
set(commit_time "")
set(hash "")
set(dirty "")
if(commit MATCHES "^([0-9]+) ([0-9a-f]+)( dirty)?$")
  set(commit_time ${CMAKE_MATCH_1})
  string(SUBSTRING ${CMAKE_MATCH_2} 0 12 hash)
  set(dirty ${CMAKE_MATCH_3})
elseif(NOT commit STREQUAL "")
  message(FATAL_ERROR "cmake/git_archive.txt: \"${commit}\" is no \"TIME HASH [dirty]\"")
endif()

set(BUILD_DATE ${changelog_date})
if(changelog_released)
  set(BUILD_VERSION ${RELEASE_VERSION})
  if(dirty)
    string(APPEND BUILD_VERSION +dirty)
  endif()
elseif(hash)
  set(BUILD_VERSION ${RELEASE_VERSION}+git.${hash})
  if(dirty)
    string(APPEND BUILD_VERSION .dirty)
  endif()
  # string(TIMESTAMP) formats SOURCE_DATE_EPOCH where that is set.
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  string(TIMESTAMP BUILD_DATE "%Y-%m-%d" UTC)
  if(saved_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  endif()
else()
  set(BUILD_VERSION ${RELEASE_VERSION}+unknown)
endif()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${BUILD_VERSION} ${BUILD_DATE}")
else()
  message(STATUS "Version ${BUILD_VERSION}, of ${BUILD_DATE}")
endif()
