# shellcheck shell=sh
# The dialogue's texts for shell scripts, from tests/dialogue.txt.  That file
# is the run of the offset (10, 20) and the points (1, 2), (3, 4) as a
# terminal shows it, each typed line marked "> ".  A unit test holds it to
# the program's texts.  Sourced, with the checkout's root in source_dir:
#   dialogue_text NAME       the text kNAME (CreditBanner, InputPrompt,
#                            ThankYou, CoordinatesRequest, CoordinatesHeader)
#                            as a printf format: each line end as \n
#   result_line X Y          the result line of those values, then the
#                            header, as a printf format
#   example_dialogue         what the program prints for that run, as a
#                            printf format
#   example_input            that input, one number a line, as a printf format

transcript="${source_dir:?the checkout\'s root}/tests/dialogue.txt"

# shown_lines FIRST LAST: the program's lines FIRST to LAST of the run
# (typed lines left out, counting from 1).
shown_lines() {
    awk -v first="$1" -v last="$2" '!/^> / { n++; if (n >= first && n <= last) printf "%s\\n", $0 }' "$transcript"
}

dialogue_text() {
    case $1 in
    CreditBanner) shown_lines 1 1 ;;
    InputPrompt) shown_lines 2 2 ;;
    ThankYou) shown_lines 3 3 ;;
    CoordinatesRequest) shown_lines 4 6 ;;
    CoordinatesHeader) shown_lines 8 10 ;;
    *)
        echo "no text k$1 in tests/dialogue.txt" >&2
        return 1
        ;;
    esac
}

result_line() {
    printf '%s%s' "$(shown_lines 7 7 | sed "s/^\(X = \)[^ ]*\( Y= \)[^ ]*/\1$1\2$2/")" "$(dialogue_text CoordinatesHeader)"
}

example_input() { awk '/^> / { printf "%s\\n", substr($0, 3) }' "$transcript"; }

example_dialogue() { awk '!/^> / { printf "%s\\n", $0 }' "$transcript"; }
