#!/bin/sh
# A wine of one's own: a prefix in the build folder, never ~/.wine, and its
# server.  A ctest fixture starts it before the first Windows test and stops
# it after the last; .ci/check_package uses one in its work folder.  Each
# step has a time limit, so that a stuck server fails the run.  Nothing it
# leaves running holds the caller's output, which may be a pipe.
#
#   wine_prefix.sh start PREFIX WINESERVER EMULATOR...
#   wine_prefix.sh stop PREFIX WINESERVER
set -u
action=$1
prefix=$2
wineserver=$3
shift 3
WINEPREFIX=$prefix
export WINEPREFIX

stop_server() {
    # Ends the server and every program still running in the prefix; says
    # nothing where none runs.
    timeout 30 "$wineserver" -k 2>/dev/null
    timeout 30 "$wineserver" -w
}

case $action in
start)
    mkdir -p "$prefix" || exit 1
    # One left by a run broken off before its end goes first.
    stop_server || exit 1
    # It stays up between the tests, and a minute past the last program of
    # the prefix where the stop never comes.  Neither it nor the programs
    # that wineboot leaves running (the prefix's services) may hold ctest's
    # output pipes, as ctest waits for every writer of them to end.
    timeout 30 "$wineserver" -p60 </dev/null >/dev/null 2>&1 || exit 1
    # Wine makes the prefix, or brings it up to date, on its first start,
    # and says so on standard error: here, where no test sees it.
    log=$prefix/wineboot.log
    if ! timeout 300 "$@" wineboot --init </dev/null >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
    ;;
stop)
    stop_server
    ;;
*)
    echo "no such action: $action" >&2
    exit 2
    ;;
esac
