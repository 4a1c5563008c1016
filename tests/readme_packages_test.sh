#!/bin/sh
# README's two commands install what debian/control's Build-Depends name.
# The command that builds and starts the program installs those without
# <!nocheck>; the test command installs them all.  Both add git (the build
# reads its version with it), and g++ and make (build-essential, which
# Build-Depends leave out).  debhelper-compat is the Debian package's own.
#   readme_packages_test.sh SOURCE_DIR
set -eu
source_dir=$1
extra="git g++ make"

# The Build-Depends, a line each: NAME, or NAME nocheck for a test-only one.
build_depends=$(awk '
    /^Build-Depends:/ { field = 1; sub(/^Build-Depends:/, ""); }
    field && /^[^ \t]/ && !/^Build-Depends:/ { field = 0 }
    field { print }' "$source_dir/debian/control" | tr ',' '\n' | awk '
    NF { print $1 (/<!nocheck>/ ? " nocheck" : "") }' | grep -v '^debhelper-compat')

# words WORD...: the words, sorted, one line.
words() { printf '%s\n' "$@" | sort | tr '\n' ' '; }
# installed_by PATTERN: the packages of README's one apt-get line that
# matches PATTERN after its install.
installed_by() {
    line=$(grep -E "^sudo apt-get update && sudo apt-get install -y [^&]+ && $1" "$source_dir/README.md") || {
        echo "README.md has no command that installs packages and then runs \"$1\"" >&2
        exit 1
    }
    [ "$(printf '%s\n' "$line" | wc -l)" = 1 ] || { echo "README.md has more than one such command: $1" >&2; exit 1; }
    # shellcheck disable=SC2046 # the packages, a word each
    words $(printf '%s\n' "$line" | sed 's/^sudo apt-get update && sudo apt-get install -y \([^&]*\) && .*/\1/')
}

failed=0
# check WHAT WANT GOT
check() {
    [ "$2" = "$3" ] && return
    echo "README.md's $1 installs: $3"
    echo "debian/control asks for:  $2"
    failed=1
}
# shellcheck disable=SC2046,SC2086 # the packages, a word each
check "command that builds and starts the program" \
    "$(words $extra $(printf '%s\n' "$build_depends" | awk 'NF == 1 { print $1 }'))" \
    "$(installed_by 'cmake --preset release')"
# shellcheck disable=SC2046,SC2086
check "test command" "$(words $extra $(printf '%s\n' "$build_depends" | awk '{ print $1 }'))" \
    "$(installed_by 'cmake -S \. -B build')"
exit $failed
