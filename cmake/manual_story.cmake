# Writes OUTPUT: the manual page PAGE with the story of STORY (Markdown) in place of its marker
# line, so that the one text of the story in docs/ is what the manual tells. The story's title
# stays out: the manual's own section heading names it.
#   cmake -DPAGE=... -DSTORY=... -DOUTPUT=... -P manual_story.cmake
set(marker ".\\\" The story goes here, from docs/brelmont-story.md, when the manual is built.\n")

file(READ "${STORY}" story)
string(REPLACE "\r\n" "\n" story "${story}")
string(REGEX REPLACE "^[ \t\n]*# [^\n]*\n[ \t\n]*" "" story "${story}")
# Text that roff would take for a request or an escape.
string(REPLACE "\\" "\\e" story "${story}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" story "${story}")
string(REGEX REPLACE "\\*\\*([^*\n]+)\\*\\*" "\\\\fB\\1\\\\fP" story "${story}")
string(REGEX REPLACE "\\*([^*\n]+)\\*" "\\\\fI\\1\\\\fP" story "${story}")
string(REGEX REPLACE "(^|\n)##+[ \t]+([^\n]*)" "\\1.SS \\2" story "${story}")
string(REGEX REPLACE "(^|\n)[-*][ \t]+" "\\1.IP \\\\(bu 2\n" story "${story}")
# Paragraphs; none right after a heading or at the start.
string(REGEX REPLACE "\n[ \t]*\n([ \t]*\n)*" "\n.PP\n" story "${story}")
string(REGEX REPLACE "(^|\n)(\\.SS [^\n]*\n)\\.PP\n" "\\1\\2" story "${story}")
string(REGEX REPLACE "\n\\.PP\n\\.SS " "\n.SS " story "${story}")
string(REGEX REPLACE "^[ \t\n]*\\.PP\n" "" story "${story}")
string(REGEX REPLACE "\n\\.PP\n$" "\n" story "${story}")

file(READ "${PAGE}" page)
string(FIND "${page}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE}: no line \"${marker}\" to put the story in")
endif()
string(REPLACE "${marker}" "${story}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
