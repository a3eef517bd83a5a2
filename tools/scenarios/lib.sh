# Shared steps of the scenario scripts, which drive the real programs on a virtual X display
# as a user would: start the display, find a window, click, type, take screenshots and check
# what they show. Source it from a script that runs with `set -euo pipefail`:
#
#   . "$(dirname "$0")/lib.sh"
#   scenario_start OUT_FOLDER [WIDTHxHEIGHT]    (or kibo_scenario_start "$@" for kibo2)
#   ... the scenario's steps ...
#   scenario_end
#
# Needs xvfb, xdotool and imagemagick.

scenario_pids=()
scenario_failures=0
scenario_out=
scenario_displayfile=

scenario_cleanup() {
    local pid
    for pid in "${scenario_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -n "$scenario_displayfile" ] && rm -f "$scenario_displayfile"
    return 0
}

# Starts a virtual display of its own (1280x1024 unless given) and makes it this shell's.
# The programs draw on it through SDL's X11 driver, whatever the tests chose.
scenario_start() {
    scenario_out=$1
    local size=${2:-1280x1024}
    mkdir -p "$scenario_out"
    scenario_displayfile=$(mktemp)
    trap scenario_cleanup EXIT
    # -noreset: a server that resets when its last client leaves refuses the restarted program.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$scenario_displayfile" \
        >/dev/null 2>&1 &
    scenario_pids+=($!)
    local _
    for _ in $(seq 100); do
        [ -s "$scenario_displayfile" ] && break
        sleep 0.05
    done
    [ -s "$scenario_displayfile" ] || { echo "scenario: the virtual display did not start" >&2; exit 1; }
    export DISPLAY=:$(head -1 "$scenario_displayfile")
    unset SDL_VIDEODRIVER
    export SDL_AUDIODRIVER=dummy
}

# The opening of a scenario of kibo2, called with the script's arguments [BUILD_FOLDER]
# [OUT_FOLDER]: the build folder (build unless given) in $build, the virtual display started
# with the out folder (a new temporary one unless given), and a user root and settings of the
# scenario's own in it, empty at the start.
kibo_scenario_start() {
    build=$(cd "${1:-build}" && pwd)
    scenario_start "${2:-$(mktemp -d)}" 1280x1024
    rm -rf "$scenario_out/home"
    export KIBO_HOME=$scenario_out/home/user KIBO_CONFIG=$scenario_out/home/config
}

# Stops the processes started with scenario_track at the end of the scenario.
scenario_track() {
    scenario_pids=("$1" "${scenario_pids[@]}")
}

# The id of the first window whose name matches the pattern, waiting up to the seconds
# given (10 by default); empty when none came.
find_window() {
    local pattern=$1 seconds=${2:-10} window= _
    for _ in $(seq $((seconds * 5))); do
        window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.2
    done
    echo "$window"
}

# Waits (120 s unless given: a program built with the sanitizers can take long to load its
# content) for a window whose name matches the pattern and prints its id; fails the scenario
# at once, saying which window, when none came.
wait_window() {
    local window
    window=$(find_window "$1" "${2:-120}")
    [ -n "$window" ] || { echo "scenario: the window \"$1\" did not appear" >&2; return 1; }
    echo "$window"
}

# True when two pictures of one size are identical.
same_picture() {
    [ "$(differing "$1" "$2")" = "0" ]
}

# "X Y WIDTH HEIGHT" of a window.
window_geometry() {
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# Gives the window the keyboard focus, as a window manager does when a window maps.
focus_window() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

# Clicks a point of a window (button 1 unless given).
click() {
    local window=$1 x=$2 y=$3 button=${4:-1}
    xdotool mousemove --window "$window" "$x" "$y" click "$button"
}

# Moves the pointer to a point of a window; press and release work the left button there.
pointer_to() {
    xdotool mousemove --window "$1" "$2" "$3"
}
press() {
    xdotool mousedown 1
}
release() {
    xdotool mouseup 1
}

# Presses at the first point of a window and moves in steps (about a frame each) to the
# second, keeping the button down: what follows decides between a drop and a throw.
drag() {
    local window=$1 x1=$2 y1=$3 x2=$4 y2=$5 steps=${6:-10} i
    pointer_to "$window" "$x1" "$y1"
    sleep 0.1
    press
    sleep 0.1
    for i in $(seq 1 "$steps"); do
        pointer_to "$window" $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))
        sleep 0.05
    done
}

# Types text into the focused window; type_keys presses named keys ("ctrl+a", "Return").
type_text() {
    xdotool type --delay 30 "$1"
}
type_keys() {
    xdotool key --delay 30 "$@"
}

# A screenshot of the whole display (or of a window) into the scenario's folder.
screenshot() {
    local name=$1 window=${2:-root}
    import -window "$window" "$scenario_out/$name.png"
    echo "$scenario_out/$name.png"
}

# The colour of a pixel of a screenshot, as ImageMagick writes it ("srgb(192,192,192)").
pixel() {
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# The number of distinct colours in a region (WxH+X+Y) of a screenshot.
colours_in() {
    convert "$1" -crop "$2" +repage -unique-colors -format "%w" info:
}

# Pixels that differ between two pictures of one size.
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Records a check: check "what" COMMAND... passes when the command succeeds.
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        scenario_failures=$((scenario_failures + 1))
    fi
}

scenario_end() {
    echo "screenshots: $scenario_out"
    [ "$scenario_failures" -eq 0 ] || { echo "$scenario_failures checks failed" >&2; exit 1; }
}

# Waits up to the seconds given for a command to succeed, trying five times a second: what a
# program does in answer to input comes some frames later, and later still under load.
wait_until() {
    local seconds=$1 _
    shift
    for _ in $(seq $((seconds * 5))); do
        "$@" && return 0
        sleep 0.2
    done
    "$@"
}

# ---- kibo2's pets, taken up and carried as a user does ----------------------------------------
# These need the program's process id in $kibo, its behaviour trace (KIBO_TRACE=behaviour on
# standard error) in the file $log and its window in $window. The stage lies under the window's
# 20-pixel menu bar. The hand takes a pet up by a right press on its head and holds it while the
# button is down; the pointer is slowed while it holds one.

# The lines of the trace after the count given.
trace_after() { tail -n +$(($1 + 1)) "$log"; }

# Asks kibo2 where its pets are (SIGUSR1: its next frame writes a line for each pet on the
# stage, then one for the pet door). Sets reported_pets to the ids of the pets on the stage,
# pet_door_x and pet_door_y to the door's middle and, for the pet with the id given, pet_x
# and pet_y to its place (the point its distance to the door is measured from) and pet_head_x
# and pet_head_y to where the hand takes it, all in stage coordinates (empty when it was not
# on the stage). False when no report came.
report_places() { # [ID]
    local from report='' n='\(-\{0,1\}[0-9]*\)' _
    pet_x='' pet_y='' pet_head_x='' pet_head_y='' pet_door_x='' pet_door_y='' reported_pets=()
    other_heads=
    from=$(wc -l <"$log")
    kill -USR1 "$kibo" 2>/dev/null || return 1
    for _ in $(seq 200); do
        report=$(trace_after "$from" | grep -E ' pet ([0-9]+ at |door at )' || true)
        grep -q ' pet door at ' <<<"$report" && break
        sleep 0.05
    done
    read -r pet_door_x pet_door_y < <(sed -n "s/.* pet door at $n,$n\$/\1 \2/p" <<<"$report" | head -1) || true
    [ -n "$pet_door_x" ] || return 1
    # The first report's lines, should two have come.
    report=$(sed -n '1,/ pet door at /p' <<<"$report")
    read -r -a reported_pets < <(sed -n 's/.* pet \([0-9]*\) at .*/\1/p' <<<"$report" | tr '\n' ' ') || true
    [ -n "${1:-}" ] || return 0
    read -r pet_x pet_y pet_head_x pet_head_y < <(sed -n "s/.* pet $1 at $n,$n head $n,$n\$/\1 \2 \3 \4/p" <<<"$report") || true
    # The other pets' heads, "X Y" a line, to tell whether one could be taken instead.
    other_heads=$(sed -n "/ pet $1 at /d; s/.* pet [0-9]* at $n,$n head $n,$n\$/\3 \4/p" <<<"$report")
    return 0
}

# True when another pet's head is within 70 pixels of the reported head of the pet asked
# about: a press there might take up the one drawn in front.
crowded() {
    local x y
    while read -r x y; do
        [ -n "$x" ] || continue
        [ $(((x - pet_head_x) * (x - pet_head_x) + (y - pet_head_y) * (y - pet_head_y))) -le 4900 ] &&
            return 0
    done <<<"$other_heads"
    return 1
}

# Waits up to the seconds given for a line matching the pattern after the trace's count given.
traced_after() { # LINES SECONDS PATTERN
    local _
    for _ in $(seq $(($2 * 20))); do
        trace_after "$1" | grep -q -E "$3" && return 0
        sleep 0.05
    done
    return 1
}

# A right press on the pet's head where kibo2 reports it. True, the button still down, once the
# trace says the hand holds that pet; otherwise false, the button up again, with take_missed
# saying why: the pet is not on the stage, another pet's head is close to its own (the hand
# might take that one), or the press took nothing (something in front of it, or the pet moved
# on).
take_missed=
take_pet() { # ID
    local from
    take_missed="no report of the pets came"
    report_places "$1" || return 1
    take_missed="it is not on the stage"
    [ -n "$pet_head_x" ] || return 1
    take_missed="another pet's head is beside its own"
    crowded && return 1
    from=$(wc -l <"$log")
    xdotool mousemove --window "$window" "$pet_head_x" $((pet_head_y + 20)) mousedown 3
    # A slow build may take a few seconds to write the line.
    traced_after "$from" 6 " pet $1 state [A-Za-z]* -> Held\$" && return 0
    xdotool mouseup 3
    take_missed="the press at its head ($pet_head_x, $pet_head_y) took nothing"
    return 1
}

# Carries the pet the hand holds until kibo2 reports its place within 30 pixels of the pet
# door's middle (a pet let go within 75 goes for the door), and lets it go. The slowed pointer
# covers a part of each move only, so the moves are measured again and again. True when it was
# let go within the door's reach.
carry_to_door() { # ID
    local dx=0 dy=0 i _
    for i in $(seq 12); do
        report_places "$1" && [ -n "$pet_x" ] || break
        dx=$((pet_door_x - pet_x)) dy=$((pet_door_y - pet_y))
        [ $((dx * dx + dy * dy)) -le 900 ] && break
        if [ "$i" = 1 ]; then
            # The first stretch in steps of about a frame each, as a hand moves.
            for _ in $(seq 10); do
                xdotool mousemove_relative -- $((dx / 10)) $((dy / 10))
                sleep 0.03
            done
        else
            xdotool mousemove_relative -- "$dx" "$dy"
        fi
        sleep 0.2
    done
    xdotool mouseup 3
    [ -n "$pet_x" ] && [ $((dx * dx + dy * dy)) -le 5625 ]
}

# Takes the pet up and drops it at the pet door, again (twelve times unless told) when the hand
# missed it or let it go out of the door's reach. While another pet's head is beside its own
# (two pets playing together) it waits without counting a try, up to ten seconds a try. True
# once the trace says it went for the door; each new reason for a miss is told on standard
# error.
drag_pet_to_door() { # ID [TRIES]
    local start from tries=0 until=$((SECONDS + 10 * ${2:-12})) told='' why=''
    start=$(wc -l <"$log")
    while [ "$tries" -lt "${2:-12}" ] && [ "$SECONDS" -lt "$until" ]; do
        # A pet let go beside the door by a missed take may have gone for it already; a second
        # press there could take up another pet in the doorway.
        trace_after "$start" | grep -q -E " pet $1 state [A-Za-z]* -> EnterPetDoor\$" && return 0
        if take_pet "$1"; then
            tries=$((tries + 1))
            from=$(wc -l <"$log")
            carry_to_door "$1" || true
            traced_after "$from" 8 " pet $1 state [A-Za-z]* -> EnterPetDoor\$" && return 0
            why="was let go at ($pet_x, $pet_y), the door at ($pet_door_x, $pet_door_y), and did not go for it"
        else
            [ "$take_missed" = "another pet's head is beside its own" ] || tries=$((tries + 1))
            why="was not taken: $take_missed"
        fi
        [ "$why" = "$told" ] || echo "  (pet $1 $why)" >&2
        told=$why
        sleep 1
    done
    return 1
}
