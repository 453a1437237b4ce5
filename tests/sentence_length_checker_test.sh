#!/bin/sh
# The sentence-length check itself: which sentences it counts, where one
# ends, and what it leaves out (code blocks).
#   sentence_length_checker_test.sh PATH-TO/sentence_length_test.sh
set -u
check=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# words N: "Word w2 w3 ... wN", N words, starting with a capital letter.
words() {
  i=2
  text=Word
  while [ "$i" -le "$1" ]; do text="$text w$i"; i=$((i + 1)); done
  printf '%s' "$text"
}
failures=0
expect() {  # expect NAME EXIT-STATUS EXPECTED-OUTPUT, FILES in $work
  name=$1
  status=$2
  expected=$3
  shift 3
  actual=$(cd "$work" && sh "$check" "$@" 2>&1)
  actual_status=$?
  if [ "$actual" != "$expected" ] || [ "$actual_status" -ne "$status" ]; then
    echo "FAIL: $name (exit $actual_status, expected $status)"
    echo "--- got:"
    echo "$actual"
    echo "--- expected:"
    echo "$expected"
    failures=$((failures + 1))
  fi
}

# Within the limit: 40 words, sentences that end before a capital letter or a
# backtick, table cells and list items each counted on their own, and every
# kind of code block.
cat > "$work/short.md" <<EOF
# $(words 40)

$(words 20). $(words 30)! \`code\` $(words 30)?
$(words 39)
continues.

| $(words 30) | $(words 30) |
|---|---|
| $(words 40) | $(words 38) \| piped |

- $(words 30)
- $(words 35)
  $(words 5).

1. Step:

        $(words 60)

   $(words 40).

\`\`\`
$(words 60)
\`\`\`

    $(words 60)
EOF
expect "sentences within the limit" 0 "sentences: none longer than 40 words in short.md" short.md

# Too long: a heading, a sentence over lines, a list item with a line of
# its own, table cells (one with an escaped "|"), a paragraph within a list
# item, a sentence that goes on after an abbreviation.
cat > "$work/long.md" <<EOF
# $(words 41)

$(words 10). $(words 20)
$(words 21).

- $(words 20)
$(words 21)
- short

| short | $(words 41) |
| $(words 20) \| $(words 21) | short |

1. Step:

   $(words 41).

$(words 20), e.g. the $(words 20).
EOF
long="long.md:1: 41 words: # Word w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 ...
long.md:3: 41 words: Word w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 ...
long.md:6: 41 words: Word w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 ...
long.md:10: 41 words: Word w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 ...
long.md:11: 41 words: Word w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 ...
long.md:15: 41 words: Word w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 ...
long.md:17: 42 words: Word w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 ..."
expect "sentences over the limit" 7 "$long
FAIL: 7 sentences of more than 40 words" long.md

# Several files, each line named in its own file; CR LF line ends.
printf '%s\r\n%s.\r\n' "$(words 1)" "$(words 40)" > "$work/crlf.md"
expect "several files" 8 "$long
crlf.md:1: 41 words: Word Word w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 ...
FAIL: 8 sentences of more than 40 words" short.md long.md crlf.md
[ "$failures" -eq 0 ] && echo "sentence check: short, long and code blocks told apart"
exit "$failures"
