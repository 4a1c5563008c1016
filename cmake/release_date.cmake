# The date of this version's release, read from its heading in CHANGELOG.md
# ("## [1.0.0] - 2026-12-23"), the one place where it is written.  Sets
#   RELEASE_DATE          2026-12-23, for the manual page;
#   RELEASE_EPOCH         that day's midnight (UTC) in seconds since 1970,
#                         the time of every file in the packages;
#   RELEASE_DATE_RFC2822  Wed, 23 Dec 2026 00:00:00 +0000, for the Debian
#                         changelog.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_heading
     REGEX "^## \\[${PROJECT_VERSION}\\] - [0-9]+-[0-9]+-[0-9]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
if(NOT release_heading MATCHES "- 0*([0-9]+)-0*([0-9]+)-0*([0-9]+)$")
  message(FATAL_ERROR "CHANGELOG.md has no heading \"## [${PROJECT_VERSION}] - YYYY-MM-DD\" for this version")
endif()
set(year ${CMAKE_MATCH_1})
set(month ${CMAKE_MATCH_2})
set(day ${CMAKE_MATCH_3})

# Days since 1970-01-01 in the proleptic Gregorian calendar, counted in
# years that start on 1 March, so that the leap day ends a year.
math(EXPR march_month "(${month} + 9) % 12")
math(EXPR march_year "${year} - ${march_month} / 10")
math(EXPR days "${march_year} * 365 + ${march_year} / 4 - ${march_year} / 100 + ${march_year} / 400
                + (153 * ${march_month} + 2) / 5 + ${day} - 1 - 719468")
math(EXPR RELEASE_EPOCH "${days} * 86400")

# string(TIMESTAMP) formats SOURCE_DATE_EPOCH where it is set: the epoch
# just computed, formatted back, must give the date it came from (which
# also refuses a day that does not exist, such as 2026-02-30).
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${RELEASE_EPOCH})
string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(saved_epoch STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
endif()
if(NOT release_heading MATCHES " - ${RELEASE_DATE}$")
  message(FATAL_ERROR "CHANGELOG.md: \"${release_heading}\" gives no valid date")
endif()
