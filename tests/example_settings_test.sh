#!/bin/sh
# Every setting line of the example Kestrovan.ini works once uncommented:
# for each line "# Name=Value", the example with that line's "# " removed is
# put beside the program, and --check must show neither an invalid setting
# ("... in Kestrovan.ini found") nor an ignored line. RfcLibrary= must name
# its file exactly (the library itself is not there), or choose the
# built-in library.
#   example_settings_test.sh PROGRAM EXAMPLE-INI [WINE-PREFIX]
set -u
program=$1
example=$2
prefix=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/run"
cp "$program" "$work/bin/"
exe="$work/bin/$(basename "$program")"
failures=0
settings=0
grep -n '^# [A-Za-z]*=' "$example" | cut -d: -f1 > "$work/lines"
while read -r number; do
  settings=$((settings + 1))
  sed "${number}s/^# //" "$example" > "$work/bin/Kestrovan.ini"
  setting=$(sed -n "${number}p" "$work/bin/Kestrovan.ini")
  if [ -n "$prefix" ]; then
    output=$(cd "$work/run" && WINEPREFIX=$prefix WINEDEBUG=-all wine "$exe" --check PRD 2>/dev/null | tr -d '\r')
  else
    output=$(cd "$work/run" && "$exe" --check PRD 2>/dev/null)
  fi
  if echo "$output" | grep -q -e 'in Kestrovan.ini found' -e '^Ignored setting'; then
    echo "FAIL: $setting is not accepted:"
    echo "$output" | grep -e 'Kestrovan.ini found' -e '^Ignored setting'
    failures=$((failures + 1))
  fi
  case $setting in
    RfcLibrary=built-in)
      if ! echo "$output" | grep -q "^RFC library *: built-in "; then
        echo "FAIL: $setting does not choose the built-in library"
        failures=$((failures + 1))
      fi ;;
    RfcLibrary=*)
      value=${setting#RfcLibrary=}
      if ! echo "$output" | grep -q "^RFC library *: $value\$"; then
        echo "FAIL: $setting does not name $value"
        failures=$((failures + 1))
      fi ;;
  esac
done < "$work/lines"
if [ "$settings" -lt 5 ]; then
  echo "FAIL: only $settings setting lines in $example"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "example settings: all $settings setting lines accepted"
exit "$failures"
