#!/usr/bin/env bash
# The Windows program run end to end through pipes and files, from the
# host's shell under an emulator (wine): CRLF line ends on both outputs, the
# messages, and the exit statuses.  Each case is a function case_NAME below.
#
#   windows_pipes_test.sh --list                     the cases, one a line
#   windows_pipes_test.sh NAME PROGRAM.exe EMULATOR...
set -u

# The dialogue's texts, from the program's own source, as printf formats,
# each line end CR LF, as the Windows program writes it.
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tests/dialogue_texts.sh
. "$source_dir/tests/dialogue_texts.sh"
crlf() { printf '%s' "$1" | sed 's/\\n/\\r\\n/g'; }
opening=$(crlf "$(dialogue_text CreditBanner)$(dialogue_text InputPrompt)")
thanks=$(crlf "$(dialogue_text ThankYou)$(dialogue_text CoordinatesRequest)")
first=$(crlf "$(result_line 11.000000 22.000000)")
second=$(crlf "$(result_line 13.000000 24.000000)")

failed=0
# expect WHAT FILE PRINTF-FORMAT: the file must hold exactly that text.
expect() {
    printf "$3" >"$work/expected"
    if ! cmp -s "$work/expected" "$2"; then
        echo "$1 differs; expected:"
        od -c "$work/expected"
        echo "got:"
        od -c "$2"
        failed=1
    fi
}
expect_status() {
    if [ "$status" != "$1" ]; then
        echo "exit status $status, expected $1"
        failed=1
    fi
}
# dialogue INPUT STDOUT STDERR STATUS: input from a pipe, or from a file
# with a leading "<" (both as printf formats); the outputs and status.
dialogue() {
    case $1 in
    "<"*)
        printf "${1#<}" >"$work/points.txt"
        "${emulator[@]}" "$program" <"$work/points.txt" >"$work/out" 2>"$work/err"
        ;;
    *) printf "$1" | "${emulator[@]}" "$program" >"$work/out" 2>"$work/err" ;;
    esac
    status=$?
    expect stdout "$work/out" "$2"
    expect stderr "$work/err" "$3"
    expect_status "$4"
}

case_example_dialogue() {
    dialogue '10\n20\n1\n2\n3\n4\n' "$opening$thanks$first$second" '' 0
}

case_refused_line() {
    dialogue 'ten\n10\n20\n1\n2\n' "$opening$thanks$first" 'translate-points: line 1: offset x: not a number: "ten"; waiting for offset x again\r\n' 0
}

case_incomplete_pair() {
    dialogue '10\n20\n1\n2\n3\n' "$opening$thanks$first" \
        'translate-points: input ended before y: the pair is incomplete\r\n' 1
}

case_crlf_input_file() {
    # As Notepad saves it: a byte-order mark, CR LF line ends.
    dialogue '<\357\273\27710\r\n20\r\n1\r\n2\r\nnone\r\n3\r\n4\r\n' "$opening$thanks$first$second" \
        'translate-points: line 5: x: not a number: "none"; waiting for x again\r\n' 0
}

case_reader_gone() {
    # The reader of the output leaves after a few bytes: quietly, status 1.
    i=0
    : >"$work/points.txt"
    while [ $i -lt 20 ]; do
        printf '1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n' >>"$work/points.txt"
        i=$((i + 1))
    done
    for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$work/points.txt" "$work/points.txt" >"$work/more" && mv "$work/more" "$work/points.txt"; done
    { "${emulator[@]}" "$program" <"$work/points.txt" 2>"$work/err"; echo $? >"$work/status"; } | head -c 10 >/dev/null
    status=$(cat "$work/status")
    expect stderr "$work/err" ''
    expect_status 1
}

case_write_error() {
    # Standard output on a full device: the system's reason, status 1.
    printf '10\n20\n1\n2\n' | "${emulator[@]}" "$program" >/dev/full 2>"$work/err"
    status=$?
    cr=$(printf '\r')
    case "$(cat "$work/err")" in
    "translate-points: write error: "?*"$cr") lines=$(wc -l <"$work/err") ;;
    *) lines=none ;;
    esac
    if [ "$lines" != 1 ]; then
        echo "stderr is no one-line write error ending in CRLF:"
        od -c "$work/err"
        failed=1
    fi
    expect_status 1
}

if [ "${1-}" = --list ]; then
    declare -F | sed -n 's/^declare -f case_//p'
    exit 0
fi
name=$1
program=$2
shift 2
# Each run of the program ends within a minute (on a slow machine times
# TRANSLATE_POINTS_TIME_FACTOR, a whole number from 1 to 100), or fails its
# case.
factor=${TRANSLATE_POINTS_TIME_FACTOR:-1}
case $factor in
[1-9] | [1-9][0-9] | 100) ;;
*)
    echo "TRANSLATE_POINTS_TIME_FACTOR is \"$factor\": it must be a whole number from 1 to 100, or unset"
    exit 2
    ;;
esac
emulator=(timeout $((60 * factor)) "$@")
if ! declare -F "case_$name" >/dev/null; then
    echo "no such case: $name"
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"case_$name"
exit $failed
