#!/bin/sh
# The promise of the refusal memory under load: a wrong password, a listing
# that names the profile many times, eight systems at once (Parallel=8),
# and several sensor processes started together on the same profile, 20
# rounds, through the linked-in library and through the NetWeaver-shaped
# one: never more than one refused logon per round. Each round starts from
# nothing; the built-in library records every logon it receives
# (RFCSIM_CALLS), from every process.
#   refusal_stress_test.sh KESTROVAN NWRFCSIM_LIBRARY
set -u
exe=$1
netweaver=$2
rounds=20
processes=4
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0

# Lays out a round: the sensor in bin/ with its settings, the working
# directory with the landscape (the profile's password Geheim99 is wrong
# there), the profile and a listing that names it twelve times.
lay_out() {
  round=$1
  library_line=$2
  rm -rf "$round"
  mkdir -p "$round/bin" "$round/work"
  cp "$exe" "$round/bin/Kestrovan"
  [ -n "$library_line" ] && cp "$netweaver" "$round/bin/"
  printf 'HostKind=Vornelk\nParallel=8\n%s\n' "$library_line" > "$round/bin/Kestrovan.ini"
  printf '[PRD]\nashost = prd\nclient = 100\nuser = MONITOR\npasswd = Neu12345\nlatency_ms = 20\n' \
    > "$round/work/SapSim.ini"
  cat > "$round/work/PRD.P00" <<'END'
Extcompany.: ACME
Destination: PRD
Client.....: 100
User.......: monitor
Password...: 9-6"Luo#wPGIosS4b}fV'gtb
Language...: E
Mode.......: R/3
Hostname...: prd
Sysnr......: 00
Gwhost.....: sapgw01
Gwservice..: sapgw00
END
  names=""
  for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do names="${names}PRD.P00#"; done
  printf '# Gsng: listed 2026 %s\n' "$names" > "$round/work/Tallisan.Prf"
}

for api in classic netweaver; do
  library_line=""
  [ "$api" = netweaver ] && library_line="RfcLibrary=$(basename "$netweaver")"
  for n in $(seq 1 $rounds); do
    round=$folder/$api-$n
    lay_out "$round" "$library_line"
    (
      cd "$round/work" || exit 1
      i=0
      while [ $i -lt $processes ]; do
        # Global runs and single runs at once, as PRTG starts them.
        if [ $((i % 2)) -eq 0 ]; then
          RFCSIM_CALLS=$round/calls ../bin/Kestrovan PRD ITEM=Plant > "$round/out$i" &
        else
          RFCSIM_CALLS=$round/calls ../bin/Kestrovan PRD > "$round/out$i" &
        fi
        i=$((i + 1))
      done
      wait
    )
    logons=$(grep -c '^RfcOpen' "$round/calls" 2>/dev/null)
    if [ "${logons:-0}" -gt 1 ]; then
      echo "FAIL: $api round $n: $logons refused logons"
      failures=$((failures + 1))
    fi
    if [ ! -f "$round/work/PRD.P00.refused" ]; then
      echo "FAIL: $api round $n: no refusal recorded"
      failures=$((failures + 1))
    fi
    rm -rf "$round"
  done
done

[ $failures -eq 0 ] && echo "refusal memory: at most one refused logon in each of $rounds rounds, both APIs"
[ $failures -eq 0 ]
