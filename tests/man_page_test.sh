#!/bin/sh
# The manual page in the C locale and in UTF-8: troff and man render it
# without a warning, in plain ASCII in the C locale, and show the dialogue as the program
# prints it, each of its empty lines as a line "(empty line)".  At every
# width from 60 to 200 columns, the program's own texts that it quotes keep
# their blanks, one each, and no hyphen is put into them.
#
#   man_page_test.sh PAGE
# Exits 77 (skipped) where groff or man is not installed.
page=$1
for tool in groff:groff-base man:man-db; do
    if ! command -v "${tool%:*}" >/dev/null; then
        echo "skipped: ${tool%:*} is not installed (Debian package ${tool#*:})"
        exit 77
    fi
done
failed=0
for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale groff -man -Tutf8 -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$locale: groff warns: $warnings"
        failed=1
    fi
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

# The texts as the page quotes them, in UTF-8 (x, y, n, value, text and
# reason stand for what the program puts there).  A text may be broken
# across lines at a blank where a line is too narrow for it: the lines are
# joined again, each break a blank, before it is looked for.
texts='“X = x Y= y”
“ Coordinates:”
offset x
offset y
translate-points: line n: value: not a number: "text"
translate-points: line n: value: out of range: "text"
translate-points: line n: value: translated value out of range: "text"
translate-points: input ended before value: the pair is incomplete
translate-points: write error: reason
translate-points: read error: reason
Created by: Kestrin. With Ideas From: Tolvane
Please input x <enter> y <enter>
Please input coordinates to compute, in same format as above:
X = 11.000000 Y= 22.000000'
width=60
while [ $width -le 200 ]; do
    joined=$(LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=$width man -l "$page" 2>"${TMPDIR:-/tmp}/man_page_test.$$" |
             awk '{ sub(/^ +/, ""); printf "%s ", $0 }')
    warnings=$(cat "${TMPDIR:-/tmp}/man_page_test.$$")
    rm -f "${TMPDIR:-/tmp}/man_page_test.$$"
    if [ -n "$warnings" ]; then
        echo "$width columns: man warns: $warnings"
        failed=1
    fi
    printf '%s\n' "$texts" | while IFS= read -r text; do
        case $joined in
        *"$text"*) ;;
        *) echo "$width columns: the page does not show $text as it stands" ;;
        esac
    done | grep . && failed=1
    width=$((width + 1))
done
exit $failed
