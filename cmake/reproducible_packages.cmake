# Packages that are the same bytes whoever builds them, wherever and whenever: CPack stamps every
# entry of a .deb, a .tar.gz or a .zip with the file's modification time unless SOURCE_DATE_EPOCH
# is set, and then with that time. When the packager sets none, cpack takes the date of the
# latest entry of packaging/debian/changelog, the release the packages describe, so two builds
# of one tree give identical packages by default. A SOURCE_DATE_EPOCH in cpack's environment
# still wins.

# checker_days_from_civil(out year month day): days from 1970-01-01 to that day of the proleptic
# Gregorian calendar (years from 1 on).
function(checker_days_from_civil out year month day)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month_from_march "${month} + 9")
  else()
    math(EXPR month_from_march "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# checker_changelog_epoch(out changelog): the time of the changelog's latest entry, from its
# trailer line " -- Name <address>  Tue, 22 Dec 2026 12:00:00 +0000", in seconds since the epoch.
function(checker_changelog_epoch out changelog)
  file(STRINGS ${changelog} trailers REGEX "^ -- ")
  list(GET trailers 0 trailer)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT trailer MATCHES
     "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "${changelog}: the latest entry's trailer line '${trailer}' has no date "
                        "in the form 'Tue, 22 Dec 2026 12:00:00 +0000'")
  endif()
  # Kept before any other regular expression replaces the matches.
  foreach(part RANGE 1 9)
    set(match_${part} "${CMAKE_MATCH_${part}}")
  endforeach()
  list(FIND months ${match_2} month)
  if(month LESS 0)
    message(FATAL_ERROR "${changelog}: '${match_2}' in '${trailer}' is not a month")
  endif()
  math(EXPR month "${month} + 1")
  # Without leading zeros, so that no value can read as octal.
  foreach(part 1 3 4 5 6 8 9)
    string(REGEX REPLACE "^0+([0-9])" "\\1" value_${part} "${match_${part}}")
  endforeach()
  set(sign ${match_7})
  checker_days_from_civil(days ${value_3} ${month} ${value_1})
  math(EXPR epoch "${days} * 86400 + ${value_4} * 3600 + ${value_5} * 60 + ${value_6}
                   - (${sign}1) * (${value_8} * 3600 + ${value_9} * 60)")
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

checker_changelog_epoch(CELLCHECK_PACKAGE_EPOCH ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
# cpack reads this file before it packs: it sets the variable in cpack's own environment, where
# the generators look for it.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_reproducible.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "# Written by cmake/reproducible_packages.cmake: the packages' entry times.\n"
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "  set(ENV{SOURCE_DATE_EPOCH} ${CELLCHECK_PACKAGE_EPOCH})\n"
     "endif()\n")
