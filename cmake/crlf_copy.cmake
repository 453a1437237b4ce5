# Copies a text file with CR LF line ends, for the Windows archives: Windows
# users open its Markdown and examples in Notepad, whose older releases show
# a file with LF line ends as one long line. Line ends already CR LF stay as
# they are; the repository keeps LF.
#
#   cmake -DIN=source -DOUT=copy -P crlf_copy.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
