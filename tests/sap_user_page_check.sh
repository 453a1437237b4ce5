#!/bin/sh
# The page for the SAP Basis team as shipped (SAP-user.md) is the guide's
# chapter between its marks "<!-- SAP-user.md begins -->" and
# "<!-- SAP-user.md ends -->", its headings one level up, line ends LF or
# CR LF. It is handed over alone, so it sends the reader to no chapter or
# appendix of the guide. Prints what differs; exits with the number of
# failures. Called by package_test.sh and install_test.sh.
#   sap_user_page_check.sh SAP-user.md GUIDE.md
set -u
page=$1
guide=$2
failures=0
chapter=$(sed -n '/^<!-- SAP-user.md begins -->$/,/^<!-- SAP-user.md ends -->$/p' "$guide" |
  sed '1d;$d' | sed -E 's/^## [0-9]+\. /# /; s/^### /## /')
if [ -z "$chapter" ]; then
  echo "FAIL: no chapter between the SAP-user.md marks in $guide"
  failures=$((failures + 1))
elif [ "$(tr -d '\r' < "$page")" != "$chapter" ]; then
  echo "FAIL: $page is not the guide's chapter between the SAP-user.md marks"
  failures=$((failures + 1))
fi
if grep -inE '(chapter|appendix) [0-9A-Z]\b' "$page"; then
  echo "FAIL: $page sends the reader to a chapter of the guide (above)"
  failures=$((failures + 1))
fi
exit "$failures"
