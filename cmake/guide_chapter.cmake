# Writes a chapter of the guide as a Markdown file of its own. The chapter
# stands in the guide between a line "<!-- NAME begins -->" and a line
# "<!-- NAME ends -->"; so the archive's SAP-user.md is the guide's chapter
# for the SAP Basis team, and the text has one source. The chapter's heading
# "## N. Title" becomes the file's title "# Title", its "### " sections
# become "## " sections. A missing or misplaced mark stops the build.
#
#   cmake -DIN=guide.md -DOUT=copy.md -DNAME=SAP-user.md [-DCRLF=ON] -P guide_chapter.cmake
#
# CRLF=ON writes CR LF line ends (the Windows archives), else LF.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
set(text "\n${text}")
set(begin_mark "\n<!-- ${NAME} begins -->\n")
set(end_mark "\n<!-- ${NAME} ends -->\n")
string(FIND "${text}" "${begin_mark}" begin)
string(FIND "${text}" "${end_mark}" end)
if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
  message(FATAL_ERROR "${IN}: no chapter between <!-- ${NAME} begins --> and <!-- ${NAME} ends -->")
endif()
string(LENGTH "${begin_mark}" begin_length)
math(EXPR first "${begin} + ${begin_length}")
math(EXPR length "${end} - ${first}")
string(SUBSTRING "${text}" ${first} ${length} chapter)
# One line end after the last line, whatever blank lines stood before the mark.
string(REGEX REPLACE "\n+$" "" chapter "${chapter}")
string(APPEND chapter "\n")
if(NOT chapter MATCHES "^## [0-9]+\\. [^\n]+\n")
  message(FATAL_ERROR "${IN}: the chapter ${NAME} does not start with its heading \"## N. Title\"")
endif()
string(REGEX REPLACE "^## [0-9]+\\. " "# " chapter "${chapter}")
string(REPLACE "\n### " "\n## " chapter "${chapter}")
if(CRLF)
  string(REPLACE "\n" "\r\n" chapter "${chapter}")
endif()
file(WRITE "${OUT}" "${chapter}")
