#!/bin/sh
# The manual page in the C locale and in UTF-8: troff and man render it
# without a warning, in plain ASCII in the C locale, and show the dialogue as the program
# prints it, each of its empty lines as a line "(empty line)".
#
#   man_page_test.sh PAGE
page=$1
failed=0
for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale groff -man -Tutf8 -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$locale: groff warns: $warnings"
        failed=1
    fi
    if ! command -v man >/dev/null; then continue; fi
    shown=$(LC_ALL=$locale MANPAGER=cat MANWIDTH=80 man -l "$page" 2>"${TMPDIR:-/tmp}/man_page_test.$$")
    warnings=$(cat "${TMPDIR:-/tmp}/man_page_test.$$")
    rm -f "${TMPDIR:-/tmp}/man_page_test.$$"
    if [ -n "$warnings" ]; then
        echo "$locale: man warns: $warnings"
        failed=1
    fi
    if [ "$locale" = C ] && printf '%s\n' "$shown" | LC_ALL=C grep -q '[^ -~]'; then
        echo "$locale: the page shows bytes that are not ASCII"
        failed=1
    fi
    # Both times the dialogue shows its texts: "Thank You", two empty lines,
    # the request; the result line, two empty lines, the header.
    if ! printf '%s\n' "$shown" | awk '
        { sub(/^ +/, "") }
        /^Thank You$/ { thanks = NR }
        /^\(empty line\)$/ && NR == thanks + 1 { after_thanks++ }
        /^\(empty line\)$/ && NR == thanks + 2 { after_thanks++ }
        /^Please input coordinates to compute/ && NR == thanks + 3 { request++ }
        /^X = 11\.000000 Y= 22\.000000$/ { result = NR }
        /^\(empty line\)$/ && result && (NR == result + 1 || NR == result + 2) { after_result++ }
        /^Coordinates:$/ && result && NR == result + 3 { header++ }
        END { exit !(after_thanks >= 2 && request >= 2 && after_result == 2 && header == 1) }'; then
        echo "$locale: the dialogue is not shown as printed:"
        printf '%s\n' "$shown"
        failed=1
    fi
done
exit $failed
