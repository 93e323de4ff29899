# Fails when a manual page (PAGES, a list) makes groff warn, or has a line wider than a terminal
# of 80 columns; groff lays the page out for 80 columns, as man does there.
find_program(GROFF groff REQUIRED)
# A character of UTF-8 is one column; its continuation bytes take none.
string(ASCII 128 first_continuation)
string(ASCII 191 last_continuation)
foreach(page IN LISTS PAGES)
  execute_process(COMMAND ${GROFF} -t -man -Tutf8 -ww -P-cbou ${page}
                  OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${page}: groff says (status ${status}):\n${warnings}")
  endif()
  # One list item a line: a semicolon, one column like any other, would split a line.
  string(REPLACE ";" "," lines "${text}")
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[${first_continuation}-${last_continuation}]" "" characters "${line}")
    string(LENGTH "${characters}" width)
    if(width GREATER 80)
      message(FATAL_ERROR "${page}: a line of ${width} columns:\n${line}")
    endif()
  endforeach()
  string(LENGTH "${text}" size)
  if(size LESS 2000)
    message(FATAL_ERROR "${page}: only ${size} characters; is it the whole page?")
  endif()
endforeach()
