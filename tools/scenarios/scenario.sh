# What the scenario scripts share, sourced by each: a virtual X display of its own, the
# program's window, the pointer and screenshots. Needs xvfb, xdotool and imagemagick.
#
#   scenario_start_display [WxHxD]    starts Xvfb on a free display and exports DISPLAY
#   scenario_find_window TITLE [SECS] waits for the window (120 s unless given); sets
#                                     SCENARIO_WINDOW
#   scenario_move X Y                 the pointer to (X, Y) in the window
#   scenario_press / scenario_release the left button
#   scenario_drag X1 Y1 X2 Y2 [STEPS] presses at the first point, moves in steps to the
#                                     second (a frame or so each) and keeps the button down
#   scenario_shot FILE.png            a screenshot of the window
#   scenario_same A.png B.png         true when two screenshots are identical
#
# The display and everything started with scenario_start_display end with the script.

SCENARIO_WINDOW=
scenario_xvfb=

scenario_start_display() {
    local screen=${1:-1024x768x24} number_file n
    number_file=$(mktemp)
    # Xvfb picks a free display itself and writes its number, so scripts running at once
    # never share one.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    scenario_xvfb=$!
    trap scenario_stop EXIT
    for _ in $(seq 100); do
        n=$(cat "$number_file")
        if [ -n "$n" ]; then
            rm -f "$number_file"
            export DISPLAY=":${n}"
            # The programs draw on this display through SDL's X11 driver, whatever driver
            # the test run chose for the rest of the suite, and stay silent.
            unset SDL_VIDEODRIVER
            export SDL_AUDIODRIVER=dummy
            return 0
        fi
        sleep 0.1
    done
    rm -f "$number_file"
    echo "scenario: Xvfb did not start" >&2
    return 1
}

scenario_stop() {
    [ -n "$scenario_xvfb" ] && kill "$scenario_xvfb" 2>/dev/null || true
    scenario_xvfb=
}

# A program built with the sanitizers can take many seconds to load its content and open its
# window, so the wait is long; a window that comes ends it at once.
scenario_find_window() {
    local title=$1 seconds=${2:-120}
    for _ in $(seq $((seconds * 10))); do
        SCENARIO_WINDOW=$(xdotool search --name "$title" 2>/dev/null | head -1 || true)
        [ -n "$SCENARIO_WINDOW" ] && return 0
        sleep 0.1
    done
    echo "scenario: the window \"$title\" did not appear" >&2
    return 1
}

scenario_move() {
    xdotool mousemove --window "$SCENARIO_WINDOW" "$1" "$2"
}

scenario_press() {
    xdotool mousedown 1
}

scenario_release() {
    xdotool mouseup 1
}

scenario_drag() {
    local x1=$1 y1=$2 x2=$3 y2=$4 steps=${5:-10} i
    scenario_move "$x1" "$y1"
    sleep 0.1
    scenario_press
    sleep 0.1
    for i in $(seq 1 "$steps"); do
        scenario_move $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))
        sleep 0.05
    done
}

scenario_shot() {
    import -window "$SCENARIO_WINDOW" "$1"
}

scenario_same() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]
}
