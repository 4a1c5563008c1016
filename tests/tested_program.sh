#!/bin/sh
# Runs the program under test, as the program tests choose it: the words
# given, the last of them the program built beside the tests, in whose
# place the program that TRANSLATE_POINTS_PROGRAM names runs where that is
# set (an installed or unpacked one), through the same emulator.
#   tested_program.sh [EMULATOR...] PROGRAM
count=$#
i=0
for word do
    i=$((i + 1))
    [ "$i" = 1 ] && set --
    if [ "$i" = "$count" ] && [ -n "${TRANSLATE_POINTS_PROGRAM:-}" ]; then
        word=$TRANSLATE_POINTS_PROGRAM
    fi
    set -- "$@" "$word"
done
exec "$@"
