#!/bin/sh
# A Windows release archive holds what an administrator needs, its programs
# are of the archive's bitness, and both carry their version resource. Its
# README is the administrator's, not the developer's, its SAP-user.md the
# guide's chapter for the SAP Basis team, and its text files have CR LF line
# ends (Notepad) and no lone LF.
#   package_test.sh ARCHIVE.zip x64|x86 VERSION
set -u
sources=$(cd "$(dirname "$0")/.." && pwd)
bitness=$2
version=$3
archive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
failures=0
listing=$(cmake -E tar tf "$archive" | sed 's#^[^/]*/##' | grep -v '/$' | sort)
expected=$(sort <<EOF2
Kestrovan.exe
kestrovan-passwd.exe
README.md
guide.md
SAP-user.md
examples/PRD.P00
examples/SapSim.ini
examples/Tallisan.Prf
examples/SAP Tallisan.Gbl
examples/Kestrovan.ini
EOF2
)
if [ "$listing" != "$expected" ]; then
  echo "FAIL: the archive holds"
  echo "$listing"
  failures=$((failures + 1))
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$archive")
exe=$(find "$work" -name Kestrovan.exe)
# The machine field of the PE header: 8664 for x64, 014c for x86.
machine() {
  pe=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((pe + 4)) -N2 "$1" | tr -d ' '
}
expected_machine=8664
[ "$bitness" = x86 ] && expected_machine=014c
for program in "$exe" "$(find "$work" -name kestrovan-passwd.exe)"; do
  if [ "$(machine "$program")" != "$expected_machine" ]; then
    echo "FAIL: $(basename "$program") is not a $bitness program"
    failures=$((failures + 1))
  fi
done
# Version strings are UTF-16 in the resource.
utf16() { printf '%s' "$1" | sed 's/./&\\x00/g'; }
for program in "$exe" "$(find "$work" -name kestrovan-passwd.exe)"; do
  for text in ProductName Kestrovan FileVersion "$version" FileDescription; do
    if ! LC_ALL=C grep -qaP "$(utf16 "$text")" "$program"; then
      echo "FAIL: no version resource string $text in $(basename "$program")"
      failures=$((failures + 1))
    fi
  done
done
if grep -q '^HostKind=' "$work"/*/examples/Kestrovan.ini; then
  echo "FAIL: the example Kestrovan.ini selects a host kind"
  failures=$((failures + 1))
fi
readme=$(find "$work" -name README.md)
if [ "$(tr -d '\r' < "$readme")" != "$(cat "$sources/docs/README-admin.md")" ]; then
  echo "FAIL: README.md is not the administrator's README (docs/README-admin.md)"
  failures=$((failures + 1))
fi
if grep -q 'scripts/test' "$readme"; then
  echo "FAIL: README.md holds developer material (scripts/test)"
  failures=$((failures + 1))
fi
page=$(find "$work" -name SAP-user.md)
if [ -z "$page" ]; then
  echo "FAIL: no SAP-user.md"
  failures=$((failures + 1))
else
  "$sources/tests/sap_user_page_check.sh" "$page" "$sources/docs/guide.md"
  failures=$((failures + $?))
fi
# Every line end CR LF: as many lines end in CR as there are line feeds.
cr=$(printf '\r')
texts=$(cd "$work" && find . -type f \( -name '*.md' -o -path '*/examples/*' \) | sort)
[ -n "$(echo "$texts" | grep '\.md$')" ] || { echo "FAIL: no Markdown file"; failures=$((failures + 1)); }
echo "$texts" | while IFS= read -r text; do
  line_feeds=$(wc -l < "$work/$text")
  crlf=$(LC_ALL=C grep -c "$cr\$" "$work/$text")
  if [ "$line_feeds" -eq 0 ] || [ "$crlf" -ne "$line_feeds" ]; then
    echo "FAIL: ${text#./*/} has $((line_feeds - crlf)) of $line_feeds line ends without CR"
  fi
done > "$work/line_ends"
if [ -s "$work/line_ends" ]; then
  cat "$work/line_ends"
  failures=$((failures + $(wc -l < "$work/line_ends")))
fi
[ "$failures" -eq 0 ] && echo "package $bitness: $(echo "$listing" | wc -l) files as expected, $bitness programs, version resource present, administrator's README, the guide's SAP-user.md, CR LF text files"
exit "$failures"
