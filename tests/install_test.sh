#!/bin/sh
# `cmake --install` lays out the programs, the examples and the documents.
# Outside Windows the text files keep their LF line ends.
#   install_test.sh BUILD-DIR
set -u
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null || { echo "FAIL: install"; exit 1; }
failures=0
for file in bin/Kestrovan bin/kestrovan-passwd share/doc/Kestrovan/guide.md \
    share/doc/Kestrovan/README.md share/doc/Kestrovan/SAP-user.md \
    share/kestrovan/examples/PRD.P00 \
    share/kestrovan/examples/SapSim.ini share/kestrovan/examples/Tallisan.Prf \
    "share/kestrovan/examples/SAP Tallisan.Gbl" share/kestrovan/examples/Kestrovan.ini; do
  [ -f "$prefix/$file" ] || { echo "FAIL: $file not installed"; failures=$((failures + 1)); }
done
[ -x "$prefix/bin/Kestrovan" ] || { echo "FAIL: Kestrovan not executable"; failures=$((failures + 1)); }
# The README for administrators, not the repository's README for developers.
readme=$prefix/share/doc/Kestrovan/README.md
if [ -f "$readme" ] && ! cmp -s "$readme" "$(dirname "$0")/../docs/README-admin.md"; then
  echo "FAIL: the installed README.md is not docs/README-admin.md"
  failures=$((failures + 1))
fi
# The page for the SAP Basis team: the guide's chapter, with LF line ends.
page=$prefix/share/doc/Kestrovan/SAP-user.md
if [ -f "$page" ]; then
  "$(dirname "$0")/sap_user_page_check.sh" "$page" "$(dirname "$0")/../docs/guide.md"
  failures=$((failures + $?))
  if grep -q "$(printf '\r')" "$page"; then
    echo "FAIL: the installed SAP-user.md has CR line ends"
    failures=$((failures + 1))
  fi
fi
[ "$failures" -eq 0 ] && echo "install: programs, examples and documents in place, the administrator's README, the guide's SAP-user.md"
exit "$failures"
