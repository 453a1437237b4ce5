#!/bin/sh
# Short sentences for the reader: no sentence of a Markdown file has more
# than 40 words, in prose, in a list item or in a table cell. Code blocks
# (fenced, or indented by 4 spaces beyond their list item) do not count.
#   sentence_length_test.sh FILE.md...
#
# A sentence ends at ".", "!" or "?" before a word that starts with a capital
# letter (also behind a quote or a bracket) or a backtick, or at the end of its
# paragraph, list item, table cell or heading: a sentence never runs from one
# of them into the next. A word is a blank-separated piece that holds a letter
# or a digit. Prints each sentence too long as FILE:LINE, its word count and
# its start; exits with the number of such sentences (at most 255 as status).
set -u
limit=40
[ "$#" -gt 0 ] || { echo "usage: sentence_length_test.sh FILE.md..."; exit 255; }
for file in "$@"; do
  [ -f "$file" ] || { echo "FAIL: no file $file"; exit 255; }
done
awk -v limit="$limit" '
function flush(   i, n, start, w, next_word, ends) {
  n = 0
  start = 1
  for (i = 1; i <= count; i++) {
    w = word[i]
    if (w ~ /[A-Za-z0-9]/) n++
    ends = (i == count)
    if (!ends && w ~ /[.!?][)"'\''`*_]*$/) {
      next_word = word[i + 1]
      sub(/^[("'\''*_[]+/, "", next_word)
      ends = (next_word ~ /^[A-Z`]/)
    }
    if (ends) {
      if (n > limit) report(start, i, n)
      n = 0
      start = i + 1
    }
  }
  count = 0
}
function report(first, last, n,   text, i) {
  text = word[first]
  for (i = first + 1; i <= last; i++) {
    if (length(text) + 1 + length(word[i]) > 70) { text = text " ..."; break }
    text = text " " word[i]
  }
  printf "%s:%d: %d words: %s\n", wfile[first], wline[first], n, text
  too_long++
}
function add(text,   parts, k, m) {
  m = split(text, parts, /[ \t]+/)
  for (k = 1; k <= m; k++) {
    if (parts[k] == "") continue
    word[++count] = parts[k]
    wline[count] = FNR
    wfile[count] = FILENAME
  }
}
function unit(text) { flush(); add(text); flush() }
FNR == 1 { flush(); fence = ""; in_code = 0; list_indent = -1; blank_before = 1 }
{ sub(/\r$/, "") }
fence != "" {
  if ($0 ~ "^[ ]*" fence) fence = ""
  next
}
/^[ \t]*$/ { flush(); blank_before = 1; next }
{
  # After a blank line, a line left of the text of the list item ends the list.
  match($0, /^ */)
  indent = RLENGTH
  if (blank_before && indent < list_indent) list_indent = -1
}
/^[ ]*(```|~~~)/ {
  flush()
  fence = substr($0, match($0, /(```|~~~)/), 3)
  blank_before = 0
  next
}
{
  base = list_indent >= 0 ? list_indent : 0
  if (indent >= base + 4 && (blank_before || in_code)) { in_code = 1; blank_before = 0; next }
  in_code = 0
  text = substr($0, indent + 1)
}
text ~ /^\|/ {
  flush()
  blank_before = 0
  if (text ~ /^[|: -]+$/) next
  gsub(/\\\|/, "\001", text)
  cells = split(text, cell, "|")
  for (c = 1; c <= cells; c++) { gsub(/\001/, "\\|", cell[c]); unit(cell[c]) }
  next
}
text ~ /^#+ / { flush(); unit(text); blank_before = 0; next }
text ~ /^([-*+]|[0-9]+[.)])[ ]+/ {
  flush()
  match(text, /^([-*+]|[0-9]+[.)])[ ]+/)
  list_indent = indent + RLENGTH
  add(substr(text, RLENGTH + 1))
  blank_before = 0
  next
}
{
  add(text)
  blank_before = 0
}
END {
  flush()
  if (too_long > 0) printf "FAIL: %d sentences of more than %d words\n", too_long, limit
  exit too_long > 255 ? 255 : too_long
}
' "$@"
status=$?
[ "$status" -eq 0 ] && echo "sentences: none longer than $limit words in $*"
exit "$status"
