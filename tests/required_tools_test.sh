#!/bin/sh
# Configuring where tools and libraries are missing names every missing
# package in one round.  It says each missing thing on a line of its own,
# then one command that installs them all.  It writes the packages, a word
# each, to the build folder's missing-packages.txt, for scripts.  The
# project is configured afresh in a temporary folder.  Its PATH holds
# nothing (no build tool, no compiler), or its libraries are hidden from
# CMake's searches.
#
#   required_tools_test.sh SOURCE_DIR [CMAKE]
source_dir=$1
cmake=$(command -v "${2:-cmake}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"
failed=0

# expect CASE INSTALL LINE... -- CONFIGURE_ARGUMENT...: configuring fails,
# says each LINE, and ends with the one install command for INSTALL; with
# case_path, if set, as its PATH.
expect() {
    name=$1 install=$2
    shift 2
    lines=
    while [ "$1" != -- ]; do lines="$lines$1
"; shift; done
    shift
    rm -rf "$work/build"
    if PATH=${case_path:-$PATH} "$cmake" -S "$source_dir" -B "$work/build" -G "Unix Makefiles" "$@" >"$work/out" 2>&1; then
        echo "$name: configured, with packages missing"
        failed=1
        return
    fi
    said=$(tr -s '\n ' '  ' <"$work/out")
    printf '%s' "$lines" | while IFS= read -r line; do
        case $said in *"$line"*) ;; *) echo "$name: does not say \"$line\""; exit 1 ;; esac
    done || failed=1
    case $said in
        *"Install (sudo apt-get install -y $install) and try again."*) ;;
        *) echo "$name: does not say to install \"$install\", at once:"; cat "$work/out"; failed=1 ;;
    esac
    [ "$(cat "$work/build/missing-packages.txt" 2>/dev/null)" = "$install" ] ||
        { echo "$name: missing-packages.txt does not hold \"$install\""; failed=1; }
}

case_path=$work/empty
expect "clang and libc++, without a build tool" "make clang libc++-dev libc++abi-dev" \
    "make is missing: it comes with the Debian package make." \
    "The C++ compiler clang++ is missing: it comes with the Debian package clang." \
    "libc++, the C++ library of -stdlib=libc++, is missing: it comes with the Debian packages libc++-dev libc++abi-dev." \
    -- -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++
# A cross build without its compiler: what its tests need beside it is
# named with it, though only the compiler could find the libraries.
expect "a cross compiler, its emulator and GoogleTest's sources" "make g++-nowhere-linux-gnu qemu-user googletest" \
    "nowhere-linux-gnu-g++ is missing: it comes with the Debian package g++-nowhere-linux-gnu." \
    "qemu-nowhere, which runs this build's tests, is missing: it comes with the Debian package qemu-user." \
    "GoogleTest's sources ($work/none) is missing: it comes with the Debian package googletest." \
    -- -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/linux-cross.cmake" -DCROSS_TRIPLE=nowhere-linux-gnu \
    -DCROSS_DEBIAN_ARCHITECTURE=nowhere -DCROSS_PROCESSOR=nowhere -DCROSS_QEMU=nowhere \
    -DGOOGLETEST_FROM_SOURCE=ON -DGOOGLETEST_SOURCE_DIR="$work/none"
case_path=
expect "the libraries" "libfast-float-dev libgtest-dev" \
    "fast_float is missing: it comes with the Debian package libfast-float-dev." \
    "GoogleTest is missing: it comes with the Debian package libgtest-dev." \
    -- -DCMAKE_DISABLE_FIND_PACKAGE_FastFloat=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
expect "GoogleTest's sources and Google Benchmark" "libfast-float-dev googletest libbenchmark-dev" \
    "GoogleTest's sources ($work/none) is missing: it comes with the Debian package googletest." \
    "Google Benchmark is missing: it comes with the Debian package libbenchmark-dev." \
    -- -DCMAKE_DISABLE_FIND_PACKAGE_FastFloat=ON -DGOOGLETEST_FROM_SOURCE=ON -DGOOGLETEST_SOURCE_DIR="$work/none" \
    -DBUILD_BENCHMARKS=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
# Configured again with all there, the list is gone.
rm -rf "$work/build"
mkdir -p "$work/build"
echo stale >"$work/build/missing-packages.txt"
"$cmake" -S "$source_dir" -B "$work/build" -DBUILD_TESTING=OFF >"$work/out" 2>&1 || { cat "$work/out"; failed=1; }
[ ! -e "$work/build/missing-packages.txt" ] || { echo "a configure with nothing missing leaves missing-packages.txt"; failed=1; }
exit $failed
