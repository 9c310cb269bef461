#!/usr/bin/env bash
# The CPU cost of a native overlay program on X against the floor of any colour-keyed overlay:
# a bare Xlib + XShape probe (xshape_probe.c). The probe and PROGRAM run at the same time, each on
# an Xvfb of its own at 1920 x 1080 (no window manager, no compositor), so that whatever else the
# machine does falls on both alike: SECONDS with the pointer still, then SECONDS with it moving at
# 100 Hz on both screens (XTest, mouse_mover.c). Counted: the time on a CPU that the scheduler
# accounts to each program and to its X server (/proc/PID/task/*/schedstat), which does the
# drawing and the shaping on the program's behalf. Printed per phase: client, X server and total as % of one core, the ratio
# program/probe of the totals, and the difference of the still totals in points.
# Not part of ./test: it measures, it does not check.
#
# Usage: bench/linux_cpu.sh PROGRAM [ARGS...]   (QUORVEL_CPU_SECONDS overrides the 10 s)
#   QUORVEL_CPU_ROUNDS=N measures both phases N times over, the same programs running on, and
#   prints each round's totals and then each figure's median: on a machine shared with other
#   work, single runs of one build spread wider than the differences worth judging.
#   PROGRAM xshape_probe names the probe that this script builds, so that
#   `bench/linux_cpu.sh xshape_probe` measures the probe against itself and
#   `bench/linux_cpu.sh xshape_probe --rescan` a probe that rescans its whole picture at each
#   move.
#   QUORVEL_CPU_AGAINST=OTHER measures PROGRAM against OTHER in the probe's place (two builds of
#   the program, say), OTHER brought to the same state.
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
rounds=${QUORVEL_CPU_ROUNDS:-1}
rate=100

work=$(mktemp -d /tmp/quorvel-linux-cpu.XXXXXX)
pids=()
cleanup() {
    # Only what this script started, by pid, the programs before their X servers.
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -Wall -Wextra -Werror -o "$work/mouse_mover" "$here/mouse_mover.c" -lXtst -lX11
cc -O2 -Wall -Wextra -Werror -o "$work/xshape_probe" "$here/xshape_probe.c" -lXext -lX11
program=("$@")
[[ ${program[0]} == xshape_probe ]] && program[0]=$work/xshape_probe

# An X server on a display it picks itself; sets `display` and `server_pid`.
start_server() {
    local name=$1
    Xvfb -displayfd 5 -screen 0 1920x1080x24 -noreset -nolisten tcp 5>"$work/$name.display" \
        2>"$work/$name.xvfb.log" &
    server_pid=$!
    pids=("$server_pid" "${pids[@]}")
    for _ in $(seq 100); do
        [[ -s $work/$name.display ]] && break
        sleep 0.1
    done
    [[ -s $work/$name.display ]] || { echo "linux_cpu: Xvfb did not start" >&2; exit 1; }
    display=:$(head -n1 "$work/$name.display")
}

# Starts a program on `display` and waits until a window of its process is viewable (deadline
# 30 s); sets `program_pid`.
start_program() {
    local name=$1
    shift
    DISPLAY=$display xdotool mousemove 1500 800
    DISPLAY=$display "$@" >"$work/$name.log" 2>&1 &
    program_pid=$!
    pids=("$program_pid" "${pids[@]}")
    local deadline=$((SECONDS + 30))
    until DISPLAY=$display xdotool search --onlyvisible --pid "$program_pid" >/dev/null 2>&1; do
        if ! kill -0 "$program_pid" 2>/dev/null || ((SECONDS >= deadline)); then
            echo "linux_cpu: no window of $1 came up; its output:" >&2
            cat "$work/$name.log" >&2
            exit 1
        fi
        sleep 0.1
    done
}

# Clicks the palette's "横ライン表示" and "縦ライン表示" (client 6,24 and 6,47, 80 x 17, the
# palette's corner at 35,35) and drags the horizontal ruler by its (576, 12) to (124, 200).
set_up_quorvel() {
    DISPLAY=$1 xdotool mousemove 81 67 click 1 mousemove 81 90 click 1
    DISPLAY=$1 xdotool mousemove 600 12 mousedown 1 mousemove 650 100 mousemove 700 212 mouseup 1
    DISPLAY=$1 xdotool mousemove 1500 800
}

against=${QUORVEL_CPU_AGAINST:-$work/xshape_probe}
start_server probe
probe_display=$display probe_server=$server_pid
start_program probe "$against"
probe_pid=$program_pid
[[ $(basename "$against") == quorvel ]] && set_up_quorvel "$probe_display"
start_server program
program_display=$display program_server=$server_pid
start_program program "${program[@]}"
[[ $(basename "${program[0]}") == quorvel ]] && set_up_quorvel "$program_display"
# Start-up work (fonts, the first full paint) is not what is measured.
sleep 1

# Time on a CPU in nanoseconds, summed over the process's threads: the scheduler's own account
# (schedstat), not utime + stime, which a kernel with tick-based accounting samples at each
# timer tick: a program that wakes every 10 ms for a tenth of a millisecond would be charged
# whole ticks or nothing, depending on how its wake-ups fall against the tick.
cpu_ns() {
    local total=0 task run _
    for task in /proc/"$1"/task/*/schedstat; do
        read -r run _ <"$task" || continue
        total=$((total + run))
    done
    echo "$total"
}
# Times the process's threads went to sleep and were woken (voluntary context switches): each
# costs a trip through the loop and the scheduler, whatever the work it wakes for.
wakeups() {
    local total=0 task n
    for task in /proc/"$1"/task/*/status; do
        n=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task" 2>/dev/null) || continue
        total=$((total + ${n:-0}))
    done
    echo "$total"
}
now() { date +%s.%N; }
per_second() {
    awk -v a="$1" -v b="$2" -v t0="$3" -v t1="$4" 'BEGIN { printf "%.0f", (b - a) / (t1 - t0) }'
}
percent() {
    awk -v a="$1" -v b="$2" -v t0="$3" -v t1="$4" \
        'BEGIN { printf "%.2f", 100 * (b - a) / 1e9 / (t1 - t0) }'
}

# Per round and phase: probe client, probe X server, program client, program X server.
declare -A figure woken
watched=("$probe_pid" "$probe_server" "$program_pid" "$program_server")
for round in $(seq "$rounds"); do
    for phase in still moving; do
        before=() after=()
        woken_before=("$(wakeups "$probe_pid")" "$(wakeups "$program_pid")")
        for pid in "${watched[@]}"; do before+=("$(cpu_ns "$pid")"); done
        t0=$(now)
        if [[ $phase == still ]]; then
            sleep "$seconds"
        else
            DISPLAY=$probe_display "$work/mouse_mover" "$seconds" "$rate" >"$work/probe.moves" &
            probe_mover=$!
            DISPLAY=$program_display "$work/mouse_mover" "$seconds" "$rate" >"$work/program.moves" &
            program_mover=$!
            wait "$probe_mover" "$program_mover"
        fi
        t1=$(now)
        for pid in "${watched[@]}"; do after+=("$(cpu_ns "$pid")"); done
        woken[$round,$phase,0]=$(per_second "${woken_before[0]}" "$(wakeups "$probe_pid")" "$t0" "$t1")
        woken[$round,$phase,1]=$(per_second "${woken_before[1]}" "$(wakeups "$program_pid")" "$t0" "$t1")
        for pid in "$probe_pid" "$program_pid"; do
            kill -0 "$pid" 2>/dev/null || { echo "linux_cpu: a program ended" >&2; exit 1; }
        done
        for i in 0 1 2 3; do
            figure[$round,$phase,$i]=$(percent "${before[$i]}" "${after[$i]}" "$t0" "$t1")
        done
    done
done

sum() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a + b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
points() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.2f", a - b }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : sprintf("%.2f", (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "% of one core over ${seconds} s per phase, both at once, each on its own Xvfb 1920x1080x24,"
echo "pointer moving at ${rate} Hz"
echo "program: $*"
echo "probe: $against"
# Per round, the totals and what compares them; then each figure's median over the rounds.
declare -a still_ratios moving_ratios still_points
if ((rounds > 1)); then
    printf '%-6s %12s %14s %8s %13s %15s %8s\n' round "still probe" "still program" points \
        "moving probe" "moving program" ratio
fi
for round in $(seq "$rounds"); do
    for phase in still moving; do
        figure[$round,$phase,probe]=$(sum "${figure[$round,$phase,0]}" "${figure[$round,$phase,1]}")
        figure[$round,$phase,program]=$(sum "${figure[$round,$phase,2]}" "${figure[$round,$phase,3]}")
    done
    still_points+=("$(points "${figure[$round,still,program]}" "${figure[$round,still,probe]}")")
    still_ratios+=("$(ratio "${figure[$round,still,program]}" "${figure[$round,still,probe]}")")
    moving_ratios+=("$(ratio "${figure[$round,moving,program]}" "${figure[$round,moving,probe]}")")
    if ((rounds > 1)); then
        printf '%-6s %12s %14s %8s %13s %15s %8s\n' "$round" "${figure[$round,still,probe]}" \
            "${figure[$round,still,program]}" "${still_points[-1]}" \
            "${figure[$round,moving,probe]}" "${figure[$round,moving,program]}" "${moving_ratios[-1]}"
    fi
done
# The median of one figure over the rounds.
over_rounds() {
    local values=() round
    for round in $(seq "$rounds"); do values+=("${figure[$round,$1,$2]}"); done
    median "${values[@]}"
}
woken_over_rounds() {
    local values=() round
    for round in $(seq "$rounds"); do values+=("${woken[$round,$1,$2]}"); done
    median "${values[@]}"
}
((rounds > 1)) && echo "median over the ${rounds} rounds:"
printf '%-7s %-8s %8s %9s %8s\n' phase who client "X server" total
for phase in still moving; do
    printf '%-7s %-8s %8s %9s %8s\n' "$phase" probe "$(over_rounds "$phase" 0)" \
        "$(over_rounds "$phase" 1)" "$(over_rounds "$phase" probe)"
    printf '%-7s %-8s %8s %9s %8s\n' "$phase" program "$(over_rounds "$phase" 2)" \
        "$(over_rounds "$phase" 3)" "$(over_rounds "$phase" program)"
done
echo "ratio program/probe, total: still $(median "${still_ratios[@]}")  moving $(median "${moving_ratios[@]}")"
echo "still, program - probe: $(median "${still_points[@]}") points"
echo "client wake-ups per second: still probe $(woken_over_rounds still 0)," \
    "program $(woken_over_rounds still 1); moving probe $(woken_over_rounds moving 0)," \
    "program $(woken_over_rounds moving 1)"
echo "moves sent in the last round: probe $(<"$work/probe.moves"), program $(<"$work/program.moves")"
