# shellcheck shell=sh
# The dialogue's texts for shell scripts, from the one place they are
# written, src/translation_dialogue.hpp; sourced, with the checkout's root
# in source_dir:
#   dialogue_text NAME       the text kNAME (CreditBanner, ResultBeforeX...)
#                            as a printf format: each line end as \n
#   example_dialogue         what the program prints for the offset (10, 20)
#                            and the points (1, 2), (3, 4), as a printf format
#   example_input            that input, one number a line, as a printf format

dialogue_text() {
    # The string literals after "kNAME =", joined where the line was broken.
    awk -v name="k$1" '
        $0 ~ "std::string_view " name " =" { found = 1 }
        found { text = text $0 }
        found && /;[ \t]*$/ { exit }
        END {
            if (!found) exit 1
            sub(/^[^=]*=[ \t]*"/, "", text)
            sub(/"[ \t]*;[ \t]*$/, "", text)
            gsub(/"[ \t]*"/, "", text)
            printf "%s", text
        }' "${source_dir:?the checkout\'s root}/src/translation_dialogue.hpp" || {
        echo "no text k$1 in src/translation_dialogue.hpp" >&2
        return 1
    }
}

# result_line X Y: the result line of those values, then the header.
result_line() {
    printf '%s%s%s%s%s%s' "$(dialogue_text ResultBeforeX)" "$1" "$(dialogue_text ResultBeforeY)" "$2" \
        "$(dialogue_text ResultEnd)" "$(dialogue_text CoordinatesHeader)"
}

example_input() { printf '%s' '10\n20\n1\n2\n3\n4\n'; }

example_dialogue() {
    printf '%s%s%s%s%s%s' "$(dialogue_text CreditBanner)" "$(dialogue_text InputPrompt)" \
        "$(dialogue_text ThankYou)" "$(dialogue_text CoordinatesRequest)" \
        "$(result_line 11.000000 22.000000)" "$(result_line 13.000000 24.000000)"
}
