#!/usr/bin/env bash
# The CPU cost of a native overlay program on X against the floor of any colour-keyed overlay:
# a bare Xlib + XShape probe (xshape_probe.c) in the same X server. On its own Xvfb at
# 1920 x 1080 (no window manager, no compositor), first the probe and then PROGRAM each run
# SECONDS with the pointer still and SECONDS with it moving at 100 Hz (XTest, mouse_mover.c).
# Counted: user + system time from /proc/PID/stat of the program and of the X server, which
# does the drawing and the shaping on the program's behalf. Printed per phase: client, X server
# and total as % of one core, the ratio program/probe of the totals, and the difference of the
# still totals in points.
# Not part of ./test: it measures, it does not check.
#
# Usage: bench/linux_cpu.sh PROGRAM [ARGS...]   (QUORVEL_CPU_SECONDS overrides the 10 s)
#   PROGRAM xshape_probe names the probe that this script builds, so that
#   `bench/linux_cpu.sh xshape_probe` measures the probe against itself and
#   `bench/linux_cpu.sh xshape_probe --rescan` a probe that rescans its whole picture at each
#   move.
#   A PROGRAM named quorvel is first brought to what the probe draws: both cross-hair lines on
#   (its palette's two line check boxes, the palette at its start place with no window manager)
#   and the horizontal ruler dragged out of the L, so that both corner-gap figures show.
set -euo pipefail

if (($# < 1)); then
    echo "usage: bench/linux_cpu.sh PROGRAM [ARGS...]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
seconds=${QUORVEL_CPU_SECONDS:-10}
rate=100

work=$(mktemp -d /tmp/quorvel-linux-cpu.XXXXXX)
xvfb_pid=""
program_pid=""
cleanup() {
    # Only what this script started, by pid.
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -Wall -Wextra -Werror -o "$work/mouse_mover" "$here/mouse_mover.c" -lXtst -lX11
cc -O2 -Wall -Wextra -Werror -o "$work/xshape_probe" "$here/xshape_probe.c" -lXext -lX11
program=("$@")
[[ ${program[0]} == xshape_probe ]] && program[0]=$work/xshape_probe

# The X server, on a display it picks itself.
Xvfb -displayfd 5 -screen 0 1920x1080x24 -noreset -nolisten tcp 5>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "linux_cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

ticks_per_second=$(getconf CLK_TCK)
# utime + stime: fields 14 and 15 of /proc/PID/stat, counted after the command's name, which
# may hold spaces.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    awk '{ print $12 + $13 }' <<<"$stat"
}
now() { date +%s.%N; }

# Starts a program and waits until a window of its process is viewable (deadline 30 s); then
# gives its start-up work (fonts, first full paint) a second, which is not what is measured.
start() {
    xdotool mousemove 1500 800
    "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    local deadline=$((SECONDS + 30))
    until xdotool search --onlyvisible --pid "$program_pid" >/dev/null 2>&1; do
        if ! kill -0 "$program_pid" 2>/dev/null || ((SECONDS >= deadline)); then
            echo "linux_cpu: no window of $1 came up; its output:" >&2
            cat "$work/program.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    sleep 1
}

# Clicks the palette's "横ライン表示" and "縦ライン表示" (client 6,24 and 6,47, 80 x 17, the
# palette's corner at 35,35) and drags the horizontal ruler by its (576, 12) to (124, 200).
set_up_quorvel() {
    xdotool mousemove 81 67 click 1 mousemove 81 90 click 1
    xdotool mousemove 600 12 mousedown 1 mousemove 650 100 mousemove 700 212 mouseup 1
    xdotool mousemove 1500 800
    sleep 1
}

stop() {
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

# Runs one program through both phases, in this shell so that a failure ends the program too.
# Leaves in `figures`, per phase (still, moving): client % and X server % of one core; then the
# moves sent while moving.
figures=()
measure() {
    start "$@"
    [[ $(basename "$1") == quorvel ]] && set_up_quorvel
    figures=()
    local moves=0
    for phase in still moving; do
        local c0 x0 t0 c1 x1 t1
        c0=$(cpu_ticks "$program_pid") x0=$(cpu_ticks "$xvfb_pid") t0=$(now)
        if [[ $phase == still ]]; then
            sleep "$seconds"
        else
            moves=$("$work/mouse_mover" "$seconds" "$rate")
        fi
        c1=$(cpu_ticks "$program_pid") x1=$(cpu_ticks "$xvfb_pid") t1=$(now)
        kill -0 "$program_pid" 2>/dev/null || { echo "linux_cpu: $1 ended" >&2; exit 1; }
        for pair in "$c0 $c1" "$x0 $x1"; do
            figures+=("$(awk -v p="$pair" -v t0="$t0" -v t1="$t1" -v hz="$ticks_per_second" \
                'BEGIN { split(p, v, " "); printf "%.2f", 100 * (v[2] - v[1]) / hz / (t1 - t0) }')")
        done
    done
    stop
    figures+=("$moves")
}

measure "$work/xshape_probe"
probe=("${figures[@]}")
measure "${program[@]}"
prog=("${figures[@]}")

sum() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a + b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
probe_still=$(sum "${probe[0]}" "${probe[1]}") probe_moving=$(sum "${probe[2]}" "${probe[3]}")
prog_still=$(sum "${prog[0]}" "${prog[1]}") prog_moving=$(sum "${prog[2]}" "${prog[3]}")

echo "% of one core over ${seconds} s per phase, Xvfb 1920x1080x24, pointer moving at ${rate} Hz"
echo "program: $*"
printf '%-7s %-8s %8s %9s %8s\n' phase who client "X server" total
printf '%-7s %-8s %8s %9s %8s\n' still probe "${probe[0]}" "${probe[1]}" "$probe_still"
printf '%-7s %-8s %8s %9s %8s\n' still program "${prog[0]}" "${prog[1]}" "$prog_still"
printf '%-7s %-8s %8s %9s %8s\n' moving probe "${probe[2]}" "${probe[3]}" "$probe_moving"
printf '%-7s %-8s %8s %9s %8s\n' moving program "${prog[2]}" "${prog[3]}" "$prog_moving"
echo "ratio program/probe, total: still $(ratio "$prog_still" "$probe_still")  moving $(ratio "$prog_moving" "$probe_moving")"
echo "still, program - probe: $(awk -v a="$prog_still" -v b="$probe_still" 'BEGIN { printf "%+.2f", a - b }') points"
echo "moves sent: probe ${probe[4]}, program ${prog[4]}"
