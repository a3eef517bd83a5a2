#!/usr/bin/env bash
# What a windowed program costs an idle machine: runs COMMAND on a virtual X display of its
# own, lets it start, then prints its share of one core over SECONDS and its peak resident
# memory. When oneko is installed it runs beside the command on the same display over the
# same seconds, and the ratio of the two shares is printed. Nothing is installed here:
# oneko comes with `apt-get install oneko`.
#
#   tools/bench-process.sh SECONDS COMMAND [ARGUMENT...]
#
# WARMUP=N skips N seconds of start-up first (default 5); SCREEN=WxHxD sizes the display
# (default 1920x1080x24). Only the command's own process is measured, with its threads.
set -euo pipefail

usage() {
    echo "usage: tools/bench-process.sh SECONDS COMMAND [ARGUMENT...]" >&2
    exit 2
}
[ $# -ge 2 ] || usage
seconds=$1
shift
[[ $seconds =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage
warmup=${WARMUP:-5}
screen=${SCREEN:-1920x1080x24}
hz=$(getconf CLK_TCK)

oneko=$(command -v oneko || true)
[ -z "$oneko" ] && [ -x /usr/games/oneko ] && oneko=/usr/games/oneko

pids=()
xvfb=
# A program that shrugs off the request to end is stopped outright after two seconds,
# rather than keeping the script waiting for ever.
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        for _ in $(seq 20); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    [ -n "${displayfile:-}" ] && rm -f "$displayfile"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it out once it is ready.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.05
done
[ -s "$displayfile" ] || { echo "bench-process: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$displayfile")

"$@" &
command_pid=$!
pids+=("$command_pid")
if [ -n "$oneko" ]; then
    "$oneko" >/dev/null 2>&1 &
    oneko_pid=$!
    pids+=("$oneko_pid")
fi

# CPU time in nanoseconds, summed over the process's threads, from the scheduler's own
# count: the clock ticks of /proc/PID/stat (1/100 s) come to a handful over oneko's half
# minute, too coarse for its share and the ratio. Ticks stand in where the kernel keeps no
# scheduler statistics. A thread that ends within the measurement drops out of the sum.
cpu_ns() {
    local stats=(/proc/"$1"/task/*/schedstat)
    if [ -r "${stats[0]}" ]; then
        { cat "${stats[@]}" 2>/dev/null || true; } | awk '{ ns += $1 } END { printf "%.0f", ns }'
        return
    fi
    local fields
    read -r -a fields < <(sed 's/^.*) //' "/proc/$1/stat")
    awk -v t=$((fields[11] + fields[12])) -v hz="$hz" 'BEGIN { printf "%.0f", t * 1e9 / hz }'
}
alive() {
    kill -0 "$1" 2>/dev/null || { echo "bench-process: $2 ended before the measurement did" >&2; exit 1; }
}

sleep "$warmup"
alive "$command_pid" "$1"
start_command=$(cpu_ns "$command_pid")
[ -n "$oneko" ] && start_oneko=$(cpu_ns "$oneko_pid")
start_time=$(date +%s.%N)
sleep "$seconds"
alive "$command_pid" "$1"
end_command=$(cpu_ns "$command_pid")
[ -n "$oneko" ] && end_oneko=$(cpu_ns "$oneko_pid")
end_time=$(date +%s.%N)
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$command_pid/status")

share() { # nanoseconds, seconds -> percent of one core
    awk -v t="$1" -v s="$2" 'BEGIN { printf "%.3f", 100 * t / 1e9 / s }'
}
elapsed=$(awk -v a="$start_time" -v b="$end_time" 'BEGIN { print b - a }')
command_ns=$((end_command - start_command))
command_share=$(share "$command_ns" "$elapsed")
printf '%-8s %6s %% of a core, peak %s MiB  (%s, %s s after %s s)\n' "command" \
    "$command_share" "$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')" "$*" \
    "$seconds" "$warmup"
if [ -n "$oneko" ]; then
    oneko_ns=$((end_oneko - start_oneko))
    oneko_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$oneko_pid/status")
    printf '%-8s %6s %% of a core, peak %s MiB\n' "oneko" "$(share "$oneko_ns" "$elapsed")" \
        "$(awk -v k="$oneko_kb" 'BEGIN { printf "%.1f", k / 1024 }')"
    if [ "$oneko_ns" -gt 0 ]; then
        awk -v c="$command_ns" -v o="$oneko_ns" 'BEGIN { printf "ratio    %6.2f x oneko\n", c / o }'
    else
        echo "ratio    oneko used no measurable time; measure longer for a ratio"
    fi
else
    echo "oneko is not installed (apt-get install oneko): no ratio"
fi
