#!/bin/sh
# Starts the real program on an X server of its own and reads its month grid
# over the AT-SPI bus, as a screen reader does (read_grid_atspi.py). Skipped
# (exit 77) where Xvfb, D-Bus, xdotool or the AT-SPI bindings are missing.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xserver.sh"
skip() { echo "skipped: $1"; exit 77; }
for tool in Xvfb dbus-run-session xdotool; do
    command -v "$tool" >/dev/null 2>&1 || skip "no $tool"
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "no $launcher"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")
from gi.repository import Atspi' 2>/dev/null || skip "no AT-SPI bindings for Python"

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
cp "$program" "$work/Kalvero7"
printf 'Wed=Gym\r\n' >"$work/Kalvero.txt"

start_xserver "$work" 1024x768x24
display=$DISPLAY

DISPLAY=$display WORK=$work LAUNCHER=$launcher HERE=$here dbus-run-session -- sh -c '
    "$LAUNCHER" --launch-immediately >/dev/null 2>&1 &
    bus=$!
    sleep 1
    cd "$WORK"
    LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        ./Kalvero7 >"$WORK/program.log" 2>&1 &
    app=$!
    # No window manager here: the program gets the keyboard focus directly.
    timeout 20 xdotool search --sync --name "^Kalvero 7" windowfocus --sync >/dev/null
    /usr/bin/python3 "$HERE/read_grid_atspi.py" --check-today
    rc=$?
    kill "$app" "$bus" 2>/dev/null
    exit $rc
' 2>"$work/dbus.log"
rc=$?
[ "$rc" -ne 0 ] && cat "$work/program.log"
exit $rc
