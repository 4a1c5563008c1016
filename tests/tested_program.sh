#!/bin/sh
# Runs the program under test, as the program tests choose it.  The words
# given end with the program built beside the tests.  Where
# TRANSLATE_POINTS_PROGRAM is set, the program it names runs in its place
# (an installed or unpacked one), through the same emulator.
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
