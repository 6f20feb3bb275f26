#!/usr/bin/env bash
# Usage: wine_test.sh FOLDER_OF_THE_DLLS
#
# scripts/wine gives the program's own exit status, whatever it found to name in the program's error stream.
set -uo pipefail
wine=$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine
cd "$1" || exit 1
failed=0

expect_status() {
    local wanted=$1 got
    shift
    "$wine" cmd /c "$@" >/dev/null 2>&1
    got=$?
    [ "$got" = "$wanted" ] || {
        echo "cmd /c $*: exit status $got, not $wanted"
        failed=1
    }
}

expect_status 0 exit 0
expect_status 3 exit 3
# The line that a fault which nothing handled leaves, at an address of a DLL of this folder that no function holds (its
# header): there is nothing to name, and the program's status stands.
unhandled="wine: Unhandled page fault on read access to 0000000000000008 at address 00000001A0000000 (thread 0030)"
for status in 0 5; do
    expect_status "$status" "echo $unhandled, starting debugger... 1>&2 & exit $status"
done
exit $failed
