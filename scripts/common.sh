# Shared by the scripts of this folder: where things are, and how a script gives up.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Libraries and the Wine prefix live outside the checkout, so that all checkouts share them.
export PELORID_CACHE=${PELORID_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pelorid}

# Wine takes this locale for US English with code page 1252, and file names for UTF-8.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset LANGUAGE

die() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# Configures the preset $1 if that is still to do, and builds the targets that follow (all, if none does).
build() {
    local preset=$1
    shift
    [ -f "$root/build/$preset/build.ninja" ] || (cd "$root" && cmake --preset "$preset") || return
    cmake --build "$root/build/$preset" ${1:+--target "$@"}
}

# Starts a virtual display, names it in DISPLAY and its process in display_pid. $1 is a scratch folder.
start_display() {
    local number
    mkfifo "$1/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$1/display" >/dev/null 2>&1 &
    display_pid=$!
    read -r number <"$1/display" || die "cannot start a virtual display"
    export DISPLAY=:$number
}
