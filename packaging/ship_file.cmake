# Turns one source file into the form a package ships it in; run by the build (see
# cmake/install_package.cmake) as
#   cmake -DMODE=<mode> -DIN=<source> -DOUT=<shipped file> [-DTOOL=<program>] [-DLICENSE=<file>]
#         -P packaging/ship_file.cmake
# MODE is one of
#   gzip       compressed as Debian wants manual pages and documents: gzip -9n, so the bytes hold
#              neither a file name nor a time and two builds give the same file;
#   crlf       the text with CR LF line ends, for Windows;
#   html       a manual page rendered by mandoc (TOOL), its references to the pages beside it
#              linking them;
#   copyright  a Debian copyright file in the machine-readable format: the header IN, whose
#              @CHECKER_COPYRIGHT@ becomes LICENSE's copyright line, then LICENSE's terms as the
#              License paragraph's text, so the licence is written in one place only.
cmake_minimum_required(VERSION 3.25)

function(run_into_out)
  execute_process(COMMAND ${ARGN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE ${OUT})
    message(FATAL_ERROR "${ARGN}: ${status}")
  endif()
endfunction()

if(MODE STREQUAL "gzip")
  run_into_out(gzip -9n -c ${IN})
elseif(MODE STREQUAL "crlf")
  file(READ ${IN} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${OUT} "${text}")
elseif(MODE STREQUAL "html")
  # Run beside the page, mandoc links a reference to a page that lies there; any other (iconv(1))
  # it leaves without a target, and those become plain text, as the ZIP holds no such page.
  get_filename_component(folder ${IN} DIRECTORY)
  execute_process(COMMAND ${TOOL} -T html "-Oman=%N.html;" ${IN} WORKING_DIRECTORY ${folder}
                  OUTPUT_VARIABLE html RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${IN}: ${status}")
  endif()
  string(REGEX REPLACE "<a class=\"Xr\" href=\"\">([^<]*)</a>" "<span class=\"Xr\">\\1</span>"
         html "${html}")
  file(WRITE ${OUT} "${html}")
elseif(MODE STREQUAL "copyright")
  file(STRINGS ${LICENSE} lines)
  set(terms "")
  set(CHECKER_COPYRIGHT "")
  foreach(line IN LISTS lines)
    if(CHECKER_COPYRIGHT STREQUAL "")
      # The title and the copyright line come before the terms.
      if(line MATCHES "^Copyright \\(c\\) (.+)$")
        set(CHECKER_COPYRIGHT "${CMAKE_MATCH_1}")
      endif()
    elseif(line STREQUAL "")
      if(NOT terms STREQUAL "")
        string(APPEND terms " .\n")
      endif()
    else()
      string(APPEND terms " ${line}\n")
    endif()
  endforeach()
  if(CHECKER_COPYRIGHT STREQUAL "" OR terms STREQUAL "")
    message(FATAL_ERROR "${LICENSE}: no line \"Copyright (c) ...\" followed by the terms")
  endif()
  configure_file(${IN} ${OUT} @ONLY)
  file(APPEND ${OUT} "${terms}")
else()
  message(FATAL_ERROR "ship_file.cmake: unknown MODE '${MODE}'")
endif()
