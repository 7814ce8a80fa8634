#!/bin/sh
# Starts the real program under a window manager on an X server of its own,
# 600 and 500 pixels wide, turns "Display Image" off from the keyboard and
# closes it: the window loses the picture panel's whole width (301 and 201
# pixels are left) and the settings store what the window really has.
# Skipped (exit 77) where Xvfb, openbox or xdotool are missing.
set -u
program=$1
. "$(cd "$(dirname "$0")" && pwd)/../support/xserver.sh"
skip() { echo "skipped: $1"; exit 77; }
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null 2>&1 || skip "no $tool"
done

work=$(mktemp -d)
xvfb=
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
cp "$program" "$work/Kalvero7"

start_xserver "$work" 1280x1024x24 -dpi 96
openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1

failures=0
for width in 600 500; do
    expected=$((width - 299))
    printf '[Window]\r\nLeft=33\r\nTop=82\r\nWidth=%s\r\nHeight=473\r\nImage=299\r\n' "$width" \
        >"$work/Kalvero7.ini"
    (cd "$work" && QT_QPA_PLATFORM=xcb exec ./Kalvero7 >"$work/program.log" 2>&1) &
    app=$!
    window=$(timeout 20 xdotool search --sync --name '^Kalvero 7' | head -n 1)
    if [ -z "$window" ]; then
        echo "no window"; cat "$work/program.log"; kill "$app" 2>/dev/null; exit 1
    fi
    xdotool windowactivate --sync "$window"
    sleep 0.5
    before=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    # F10 drops the settings menu down; D is the access key of "Display Image".
    xdotool key F10
    sleep 0.5
    xdotool key d
    sleep 1
    after=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    xdotool key alt+F4
    tries=0
    while kill -0 "$app" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -gt 100 ] && { echo "the program did not close"; kill "$app"; break; }
        sleep 0.1
    done
    stored=$(tr -d '\r' <"$work/Kalvero7.ini" | sed -n 's/^Width=//p')
    image=$(tr -d '\r' <"$work/Kalvero7.ini" | sed -n 's/^Image=//p')
    echo "width $width: window $before, after Display Image off $after; stored Width=$stored Image=$image"
    if [ "$before" != "$width" ] || [ "$after" != "$expected" ] || [ "$stored" != "$expected" ] ||
        [ "$image" != 1 ]; then
        echo "FAILED: expected $width, then $expected, stored Width=$expected Image=1"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
