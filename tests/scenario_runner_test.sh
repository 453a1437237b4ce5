#!/bin/sh
# The scenario runner itself: a malformed scenario file stops it with exit
# code 2 and a message naming the file and line; the API suffix and the
# `only` marks choose what runs. The program under test is /bin/echo.
#   scenario_runner_test.sh RUNNER
set -u
runner=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0

# Each bad file: its expected line number, then its content.
bad() {
  expected_line=$1
  file=$folder/bad.scn
  printf '%s\n' "$2" > "$file"
  "$runner" --exe /bin/echo "$file" > "$folder/out" 2> "$folder/err"
  status=$?
  if [ $status -ne 2 ] || ! grep -q "^$file:$expected_line: " "$folder/err"; then
    echo "FAIL: expected $file:$expected_line and exit 2, got exit $status for:"
    printf '%s\n' "$2"
    cat "$folder/err"
    failures=$((failures + 1))
  fi
}

bad 3 '=== a case
arg x
frobnicate now'
bad 2 '=== a case
stdout <<END
x'
bad 2 '=== a case
exit 1x'
bad 2 '=== a case
exit'
bad 2 '=== a case
arg-repeat a many'
bad 2 '=== a case
max-seconds soon'
bad 2 '=== a case
chmod x 9'
bad 2 '=== a case
file x gen many y'
bad 2 '=== a case
resize x big'
bad 2 '=== a case
file x esc <<END
\xZZ
END'
bad 2 '=== a case
stdout.windows <<END
END'
bad 2 '=== a case
only tuesdays'
bad 1 'define broken
=== a case'
bad 2 'define inner
exit seven
end-define
=== a case
use inner'
bad 1 'arg before any case'
bad 2 '=== a case
expect-round-trips few'
bad 2 '=== a case
depends-on weather'
bad 2 '=== a case
depends-on'
bad 2 '=== a case
depends-on nothing library'
bad 2 '=== a case
env prtg_windowsuser'
bad 2 '=== a case
env prtg_windowsuser a b'
bad 2 '=== a case
env a=b c'

# Runs FILE with the runner's extra options; compares the summary line.
summary() {
  expected=$1
  shift
  "$runner" --exe /bin/echo "$@" "$folder/good.scn" > "$folder/out" 2>&1
  if ! grep -qx "$expected" "$folder/out"; then
    echo "FAIL: expected '$expected' with $*, got:"
    cat "$folder/out"
    failures=$((failures + 1))
  fi
}
cat > "$folder/good.scn" <<'END_OF_FILE'
=== another API's output replaces the common one
arg hello
stdout <<END
hello
END
stdout.api-netweaver <<END
hello, netweaver
END
=== classic only
only api classic
arg hello
stdout <<END
hello
END
=== sequential only
only sequential
arg hello
stdout <<END
hello
END
END_OF_FILE
summary 'native scenarios: 3 passed, 0 failed, 0 skipped'
summary 'native (netweaver API) scenarios: 1 passed, 1 failed, 1 skipped' --api netweaver
summary 'native (Parallel=4) scenarios: 2 passed, 0 failed, 1 skipped' --ini-line Parallel=4

# A twin runs the cases that depend on every axis it varies.
cat > "$folder/good.scn" <<'END_OF_FILE'
=== every axis, the default
arg hello
stdout <<END
hello
END
=== nothing
depends-on nothing
arg hello
stdout <<END
hello
END
=== the library and the bitness
depends-on library bitness
arg hello
stdout <<END
hello
END
END_OF_FILE
summary 'native scenarios: 3 passed, 0 failed, 0 skipped'
summary 'native scenarios: 2 passed, 0 failed, 1 skipped' --axes library
summary 'native scenarios: 2 passed, 0 failed, 1 skipped' --axes bitness,library
summary 'native scenarios: 1 passed, 0 failed, 2 skipped' --axes parallel

# The built-in library's ledger, in the classic and the NetWeaver form: a run
# that ends by itself leaves nothing open; round trips are no leak, and are
# compared only with `expect-round-trips`. The
# program under test writes its argument as the ledger line.
cat > "$folder/ledger.sh" <<'END_OF_FILE'
#!/bin/sh
printf '%s\n' "$1" >> "$RFCSIM_LEDGER"
echo done
END_OF_FILE
chmod +x "$folder/ledger.sh"
cat > "$folder/good.scn" <<'END_OF_FILE'
define done
stdout <<END
done
END
end-define
=== classic, nothing open
arg connections=0 tables=0 round_trips=3
use done
=== NetWeaver, nothing open
arg connections=0 functions=0 round_trips=5
use done
=== NetWeaver, a connection open
arg connections=1 functions=0 round_trips=5
use done
=== NetWeaver, a function handle left
arg connections=0 functions=2 round_trips=5
use done
=== unreadable
arg connections=0 handles=0
use done
=== the round trips expected
arg connections=0 functions=0 round_trips=5
expect-round-trips 5
use done
=== other round trips than expected
arg connections=0 tables=0 round_trips=4
expect-round-trips 3
use done
END_OF_FILE
"$runner" --exe "$folder/ledger.sh" "$folder/good.scn" > "$folder/out" 2>&1
if ! grep -qx 'native scenarios: 3 passed, 4 failed, 0 skipped' "$folder/out" ||
   ! grep -q 'the run left open: connections=0 functions=2 round_trips=5' "$folder/out" ||
   ! grep -q '4 round trips, expected 3' "$folder/out"; then
  echo "FAIL: ledger lines, got:"
  cat "$folder/out"
  failures=$((failures + 1))
fi

# `env` puts a variable into the program's environment; PRTG's variables of
# the runner's own environment never reach it.
cat > "$folder/env.sh" <<'END_OF_FILE'
#!/bin/sh
printf '%s|%s|%s\n' "${prtg_windowsuser-unset}" "${PRTG_LINUXUSER-unset}" "${OTHER-unset}"
END_OF_FILE
chmod +x "$folder/env.sh"
cat > "$folder/good.scn" <<'END_OF_FILE'
=== quoted
env prtg_windowsuser "a b"
stdout <<END
a b|unset|kept
END
=== empty
env prtg_windowsuser ""
stdout <<END
|unset|kept
END
=== escaped
env prtg_windowsuser a\x41b esc
stdout <<END
aAb|unset|kept
END
=== none
stdout <<END
unset|unset|kept
END
END_OF_FILE
if ! prtg_windowsuser=caller PRTG_LINUXUSER=caller OTHER=kept \
     "$runner" --exe "$folder/env.sh" "$folder/good.scn" > "$folder/out" 2>&1 ||
   ! grep -qx 'native scenarios: 4 passed, 0 failed, 0 skipped' "$folder/out"; then
  echo "FAIL: env, got:"
  cat "$folder/out"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] || exit 1
echo "scenario runner: all checks passed"
