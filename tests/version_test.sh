#!/bin/sh
# The version that cmake/version.cmake names, over small trees made here.
# Each tree holds a copy of the script, .gitattributes, cmake/git_archive.txt,
# a file of code, and a CHANGELOG.md that heads with a release or with
# "## [Unreleased]".  Each is tried as a repository, a clone with tags or
# without, a shallow clone, a git archive and a plain copy, changed or not.
# Each must name itself as the committed tree says.  Then it checks that a
# tree heading with a release is the commit that dated it.
#
#   version_test.sh SOURCE_DIR [CMAKE]
# Exits 77 (skipped) where git is not installed.
source_dir=$1
cmake=${2:-cmake}
if ! command -v git >/dev/null; then
    echo "skipped: git is not installed (Debian package git)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# git of its own: no user's or system's settings, a fixed author; the dates
# each commit sets.
export HOME="$work" GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=tester GIT_AUTHOR_EMAIL=tester@example.org \
    GIT_COMMITTER_NAME=tester GIT_COMMITTER_EMAIL=tester@example.org \
    GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=advice.detachedHead GIT_CONFIG_VALUE_0=false
# Dates in UTC: a commit made late in the evening west of Greenwich is of
# the next day, wherever the build runs.
export TZ=EST5

released='# Changelog

## [1.2.0] - 2026-11-05

### Added
- Something.

## [1.1.0] - 2026-10-26
'
unreleased='# Changelog

## [Unreleased]

### Fixed
- Something else.

## [1.2.0] - 2026-11-05

## [1.1.0] - 2026-10-26
'

# tree FOLDER CHANGELOG: the files of a tree, with that CHANGELOG.md.
tree() {
    mkdir -p "$1/cmake"
    cp "$source_dir/cmake/version.cmake" "$source_dir/cmake/git_archive.txt" "$1/cmake/"
    cp "$source_dir/.gitattributes" "$1/"
    printf '%s' "$2" >"$1/CHANGELOG.md"
    [ -e "$1/code.cpp" ] || echo 'int main() {}' >"$1/code.cpp"
}

# commit FOLDER DATE MESSAGE: commits every file, at DATE.
commit() {
    git -C "$1" add -A && GIT_COMMITTER_DATE=$2 GIT_AUTHOR_DATE=$2 git -C "$1" commit -q -m "$3"
}

# expect CASE FOLDER LINE: the script, run in FOLDER's tree, prints LINE
# alone.
expect() {
    shown=$(cd "$work" && "$cmake" -P "$2/cmake/version.cmake" 2>"$work/errors")
    if [ "$shown" != "$3" ] || [ -s "$work/errors" ]; then
        echo "$1: \"$shown\", not \"$3\""
        cat "$work/errors"
        failed=1
    fi
}

# refuses CASE FOLDER TEXT: the script stops, saying TEXT.
refuses() {
    if (cd "$work" && "$cmake" -P "$2/cmake/version.cmake") >/dev/null 2>"$work/errors" ||
        ! tr -s '\n ' '  ' <"$work/errors" | grep -qF -- "$3"; then
        echo "$1: not refused with \"$3\":"
        cat "$work/errors"
        failed=1
    fi
}

# The repository: a commit after release 1.1.0, release 1.2.0, then a
# commit between releases, made at 23:30 in New York on the 6th, 04:30 UTC
# on the 7th.
repo=$work/repo
mkdir -p "$repo" && git -C "$repo" init -q -b main
tree "$repo" "$(printf '%s' "$unreleased" | sed '/^## \[1.2.0\]/,+1d')"
commit "$repo" 2026-11-03T12:00:00Z "Before the release"
tree "$repo" "$released"
commit "$repo" 2026-11-05T12:00:00Z "Release 1.2.0"
git -C "$repo" tag v1.2.0
release_commit=$(git -C "$repo" rev-parse HEAD)
tree "$repo" "$unreleased"
commit "$repo" 2026-11-06T23:30:00-05:00 "A fix"
hash=$(git -C "$repo" rev-parse HEAD | cut -c1-12)
between="1.2.0+git.$hash 2026-11-07"

# Each way of having the commit between releases, then the release's.
# archive FOLDER COMMIT: the files of COMMIT as git archive writes them.
archive() { mkdir -p "$1" && git -C "$repo" archive "$2" | tar -x -m -C "$1"; }
# copy FOLDER COMMIT: the files of COMMIT alone, as a download of them
# without git archive's line.
copy() { archive "$1" "$2" && cp "$source_dir/cmake/git_archive.txt" "$1/cmake/"; }
for commit in HEAD "$release_commit"; do
    case $commit in
        HEAD) kind=between expected=$between plain="1.2.0+unknown 2026-11-05" ;;
        *) kind=release expected="1.2.0 2026-11-05" plain=$expected ;;
    esac
    git -C "$repo" checkout -q "$commit"
    expect "$kind: the repository, tagged" "$repo" "$expected"
    git clone -q "$repo" "$work/$kind-clone"
    git -C "$work/$kind-clone" tag -d v1.2.0 >/dev/null
    expect "$kind: a clone without tags" "$work/$kind-clone" "$expected"
    git clone -q --depth 1 --no-tags "file://$repo" "$work/$kind-shallow"
    expect "$kind: a shallow clone" "$work/$kind-shallow" "$expected"
    archive "$work/$kind-archive" "$commit"
    expect "$kind: git archive" "$work/$kind-archive" "$expected"
    copy "$work/$kind-copy" "$commit"
    expect "$kind: a copy of the files" "$work/$kind-copy" "$plain"
    # In another repository's folder, whose commit is not the tree's.
    git -C "$work/$kind-clone" checkout -q --detach
    copy "$work/$kind-clone/vendored" "$commit"
    expect "$kind: a copy in another repository" "$work/$kind-clone/vendored" "$plain"
    git -C "$repo" checkout -q main
done

# Changed files: a tracked file changed, in git and in a copy marked so; a
# file that git does not track changes nothing.
echo '// more' >>"$repo/code.cpp"
expect "between: a changed file" "$repo" "1.2.0+git.$hash.dirty 2026-11-07"
git -C "$repo" checkout -q code.cpp
echo new >"$repo/untracked.txt"
expect "between: an untracked file" "$repo" "$between"
rm "$repo/untracked.txt"
git -C "$work/release-clone" checkout -q "$release_commit"
echo '// more' >>"$work/release-clone/code.cpp"
expect "release: a changed file" "$work/release-clone" "1.2.0+dirty 2026-11-05"
sed -i 's/ *$/ dirty/' "$work/between-archive/cmake/git_archive.txt"
expect "between: an archive of changed files" "$work/between-archive" "1.2.0+git.$hash.dirty 2026-11-07"

# Trees that name no version.
for case in "a first heading without a date:## [1.3.0]
:CHANGELOG.md heads with \"## [1.3.0]\"" \
            "no release below:## [Unreleased]
:no release heading" \
            "no heading at all:# Changelog
:has no heading"; do
    name=${case%%:*} rest=${case#*:}
    tree "$work/bad" "${rest%%:*}"
    refuses "$name" "$work/bad" "${rest#*:}"
done
tree "$work/bad" "$released"
echo 'not a commit' >"$work/bad/cmake/git_archive.txt"
refuses "a line that git archive did not write" "$work/bad" '"not a commit" is no "TIME HASH [dirty]"'

# The release commit's check: the release's own commit passes, and a commit
# between releases; a later commit heading with the same release fails, a
# merge too, whichever parent has the release; where git cannot tell, it
# is skipped, saying so.
# check CASE FOLDER STATUS TEXT: the check ends with STATUS (0 or 1), saying
# TEXT.
check() {
    (cd "$work" && "$cmake" -D CHECK_RELEASE_COMMIT=ON -P "$2/cmake/version.cmake") >"$work/said" 2>&1
    status=$?
    if [ "$status" -ne "$3" ] || ! tr -s '\n ' '  ' <"$work/said" | grep -qF -- "$4"; then
        echo "$1: the check ended with $status, not $3, saying \"$4\":"
        cat "$work/said"
        failed=1
    fi
}
git -C "$repo" checkout -q "$release_commit"
check "the release commit" "$repo" 0 "HEAD is the commit of release 1.2.0"
git -C "$repo" checkout -q main
check "a commit between releases" "$repo" 0 "HEAD is a commit between releases"
check "the release commit, shallow" "$work/release-shallow" 0 "skipped: this shallow clone lacks"
check "a copy of the files" "$work/release-copy" 0 "skipped: "
git -C "$repo" checkout -q -b late "$release_commit"
echo '// late' >>"$repo/code.cpp"
commit "$repo" 2026-11-06T10:00:00Z "After the release"
check "a commit after the release" "$repo" 1 "which an earlier commit ($release_commit) dated"
# A change begun before the release, then the release merged into it: the
# merge's CHANGELOG.md is the release's.
git -C "$repo" checkout -q -b feature "$release_commit~1"
echo '// feature' >>"$repo/code.cpp"
commit "$repo" 2026-11-04T10:00:00Z "A feature"
GIT_COMMITTER_DATE=2026-11-06T11:00:00Z git -C "$repo" merge -q --no-edit "$release_commit"
check "a merge of the release" "$repo" 1 "which an earlier commit ($release_commit) dated"
exit $failed
