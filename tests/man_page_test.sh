#!/bin/sh
# The manual page against the program.
# - troff and man render it without a warning, in plain ASCII in the C
#   locale.
# - It shows the dialogue as the program prints it, each empty line as
#   "(empty line)".
# - Every text of the program's that it quotes stands in it whole: its
#   blanks kept, one each, no hyphen put in.  The messages' variable words
#   are the page's italic names (n, value, text, reason).
# - The footer shows VERSION and DATE whole at 80 columns, also for the
#   longest version between releases (X.Y.Z+git.HASH.dirty).
# The texts come from what the program prints, so a changed text fails here
# until the page says it too.  A line too narrow for a text breaks it at a
# blank: the lines are joined again before it is looked for.  The widths
# tried are 60, 80, 132 and 200 columns, and those around each text's length
# beside the page's two indents.
#   man_page_test.sh PAGE VERSION DATE PROGRAM [EMULATOR...]
# Exits 77 (skipped) where groff or man is not installed.
page=$1 version=$2 date=$3
shift 3
for tool in groff:groff-base man:man-db; do
    if ! command -v "${tool%:*}" >/dev/null; then
        echo "skipped: ${tool%:*} is not installed (Debian package ${tool#*:})"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# The program's own texts ("$@" runs it): the dialogue's lines, without the
# blanks at their ends, and its messages, the last line each input gives.
printf '10\n20\n1\n2\n' | "$@" >"$work/dialogue" 2>&1
{
    printf 'N/A\n' | "$@" 2>&1 >/dev/null | tail -n 1
    printf '1e39\n' | "$@" 2>&1 >/dev/null | tail -n 1
    printf '3e38\n0\n3e38\n' | "$@" 2>&1 >/dev/null | tail -n 1
    printf '10\n' | "$@" 2>&1 >/dev/null | tail -n 1
    printf '10\n20\n' | "$@" 2>&1 >&- | tail -n 1
    "$@" 2>&1 <&- >/dev/null | tail -n 1
} >"$work/messages"
value='(offset x|offset y|x|y)'
{
    sed 's/^ *//; s/ *$//; /^$/d' "$work/dialogue"
    # The result line and the header, as running text names them.
    sed -n 's/^\(X = \)[^ ]*\( Y= \)[^ ]* $/\1x\2y/p' "$work/dialogue"
    sed -n 's/^\( Coordinates:\)$/“\1”/p' "$work/dialogue"
    sed -E "s/line [0-9]+: /line n: /; s/: $value: /: value: /; s/for $value again/for value again/; s/before $value: /before value: /; s/\"[^\"]*\"(\.\.\.)?;/\"text\";/; s/error: .*/error: reason/" \
        "$work/messages"
    sed -En "s/.*[: ](offset [xy]): .*/\1/p" "$work/messages"
} >"$work/texts"
if [ "$(wc -l <"$work/messages")" != 6 ] || [ "$(sort -u "$work/texts" | wc -l)" -lt 16 ]; then
    echo "the program did not print its texts:"
    cat "$work/dialogue" "$work/messages"
    exit 1
fi

for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale groff -man -Tutf8 -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$locale: groff warns: $warnings"
        failed=1
    fi
    shown=$(LC_ALL=$locale MANPAGER=cat MANWIDTH=80 man -l "$page" 2>"$work/warnings")
    if [ -s "$work/warnings" ]; then
        echo "$locale: man warns: $(cat "$work/warnings")"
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

# footer_shows PAGE VERSION: the last line of PAGE at 80 columns has the
# version and the date as words of their own.
footer_shows() {
    footer=$(LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=80 man -l "$1" | awk 'NF { last = $0 } END { print last }')
    words=$(set -f; printf '%s\n' $footer)
    printf '%s\n' "$words" | grep -qxF -- "$2" && printf '%s\n' "$words" | grep -qxF -- "$date" && return 0
    echo "80 columns: the footer does not show $2 and $date whole: $footer"
    return 1
}
footer_shows "$page" "$version" || failed=1
longest=${version%%+*}+git.0123456789ab.dirty
sed "s/$(printf '%s' "$version" | sed 's/[.]/\\./g')/$longest/g" "$page" >"$work/longest.1"
footer_shows "$work/longest.1" "$longest" || failed=1

widths=$(while IFS= read -r text; do
    length=$(printf '%s' "$text" | LC_ALL=C.UTF-8 wc -m)
    for indent in 7 14; do
        for step in -1 0 1; do echo $((length + indent + step)); done
    done
done <"$work/texts" | awk '$1 >= 60 && $1 <= 200' | sort -nu)
for width in 60 80 132 200 $widths; do
    LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=$width man -l "$page" 2>"$work/warnings" |
        awk '{ sub(/^ +/, ""); printf "%s ", $0 }' >"$work/joined"
    if [ -s "$work/warnings" ]; then
        echo "$width columns: man warns: $(cat "$work/warnings")"
        failed=1
    fi
    while IFS= read -r text; do
        grep -qF -- "$text" "$work/joined" || { echo "$width columns: the page does not show $text as it stands"; failed=1; }
    done <"$work/texts"
done
exit $failed
