# Sourced by the tests that run the real program on an X server of their own.
# start_xserver WORK SCREEN [XVFB-OPTION...] starts Xvfb on a display number
# of its own, whatever else runs on this machine, with its log in WORK; it
# sets xvfb to the server's process id and exports DISPLAY, or exits 1.
start_xserver() {
    _work=$1
    _screen=$2
    shift 2
    Xvfb -displayfd 3 "$@" -screen 0 "$_screen" -nolisten tcp 3>"$_work/display" \
        2>"$_work/xvfb.log" &
    xvfb=$!
    _tries=0
    while [ ! -s "$_work/display" ]; do
        _tries=$((_tries + 1))
        [ "$_tries" -gt 100 ] && { cat "$_work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
        sleep 0.1
    done
    DISPLAY=:$(cat "$_work/display")
    export DISPLAY
}
