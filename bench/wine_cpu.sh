#!/usr/bin/env bash
# The CPU cost of the real quorvel.exe under Wine on a 1920 x 1080 Xvfb, for this build and for
# the build that composes the whole overlay at every tick (preset win-full-compose), in one run:
# each exe for SECONDS with the mouse still and SECONDS with the mouse moving without pause.
# Counted: user + system time from /proc/PID/stat of the wine process (which becomes the exe),
# and beside it the wineserver's and the X server's, which do work on the program's behalf.
# A bare 10 ms timer that reads the cursor (timer_floor.c) runs the same phases: the floor of
# any 100 Hz poll on this machine. Then, with Wine's relay trace of two calls, it counts the
# overlay's repaints (BeginPaint) against its ticks (each tick's paint samples the cursor,
# GetCursorPos, which nothing else in the program calls) while the mouse moves.
# Not part of ./test: it takes about five minutes and measures, it does not check.
#
# Usage: bench/wine_cpu.sh [--no-build]   (QUORVEL_CPU_SECONDS overrides the 10 s)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
seconds=${QUORVEL_CPU_SECONDS:-10}
build=1
[[ ${1:-} == --no-build ]] && build=0

if ((build)); then
    for preset in win win-full-compose; do
        (cd "$root" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" >/dev/null)
    done
fi
incremental_exe=$root/build/win/quorvel.exe
full_exe=$root/build/win-full/quorvel.exe
for exe in "$incremental_exe" "$full_exe"; do
    [[ -f $exe ]] || { echo "wine_cpu: $exe is missing" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorvel-cpu.XXXXXX)
xvfb_pid=""
server_pid=""
program_pid=""
cleanup() {
    # Only what this script started, by pid.
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    if [[ -n $server_pid ]]; then
        WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -Wall -o "$work/mouse_mover" "$here/mouse_mover.c" -lXtst -lX11
i686-w64-mingw32-gcc -O2 -Wall -mwindows -static -o "$work/timer_floor.exe" "$here/timer_floor.c"

# The X server, on a display it picks itself.
Xvfb -displayfd 5 -screen 0 1920x1080x24 -noreset -nolisten tcp 5>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "wine_cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# A throwaway prefix, with a wineserver of our own so that its pid is known.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if locale -a 2>/dev/null | grep -qx 'ja_JP.utf8'; then
    export LANG=ja_JP.UTF-8
fi
mkdir -p "$WINEPREFIX"
wineserver -f -p &
server_pid=$!
wineboot -i >"$work/wineboot.log" 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Starts an exe and waits until it shows `windows` windows and its start-up has settled.
start() {
    local exe=$1 windows=$2
    xdotool mousemove 1500 800
    (cd "$(dirname "$exe")" && exec wine "$exe") 2>"$work/program.log" >/dev/null &
    program_pid=$!
    timeout 60 xdotool search --sync --onlyvisible --pid "$program_pid" >/dev/null
    for _ in $(seq 100); do
        (($(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l) >= windows)) && break
        sleep 0.1
    done
    sleep 2 # start-up work (fonts, scale pictures, first full paint) is not what is measured
}

stop() {
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

# Runs one exe through both phases.
# Prints: still_program still_server still_x moving_program moving_server moving_x (seconds).
measure() {
    start "$1" "$2"
    local figures=()
    for phase in still moving; do
        local p0 s0 x0 p1 s1 x1
        p0=$(cpu_ticks "$program_pid") s0=$(cpu_ticks "$server_pid") x0=$(cpu_ticks "$xvfb_pid")
        if [[ $phase == still ]]; then
            sleep "$seconds"
        else
            "$work/mouse_mover" "$seconds" >"$work/moves"
        fi
        p1=$(cpu_ticks "$program_pid") s1=$(cpu_ticks "$server_pid") x1=$(cpu_ticks "$xvfb_pid")
        figures+=("$(awk -v a="$p0" -v b="$p1" -v t="$ticks_per_second" 'BEGIN { printf "%.2f", (b - a) / t }')")
        figures+=("$(awk -v a="$s0" -v b="$s1" -v t="$ticks_per_second" 'BEGIN { printf "%.2f", (b - a) / t }')")
        figures+=("$(awk -v a="$x0" -v b="$x1" -v t="$ticks_per_second" 'BEGIN { printf "%.2f", (b - a) / t }')")
    done
    stop
    echo "${figures[*]}"
}

# Repaints and ticks of one exe over SECONDS of moving mouse. Prints: repaints ticks.
count_repaints() {
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
        /d 'user32.BeginPaint;user32.GetCursorPos' /f >/dev/null 2>&1
    WINEDEBUG=+relay start "$1" 2
    local before
    before=$(wc -l <"$work/program.log")
    "$work/mouse_mover" "$seconds" >"$work/moves"
    tail -n +"$((before + 1))" "$work/program.log" >"$work/trace.log"
    stop
    wine reg delete 'HKCU\Software\Wine\Debug' /v RelayInclude /f >/dev/null 2>&1
    local repaints ticks
    repaints=$(grep -ac 'Call user32.BeginPaint' "$work/trace.log" || true)
    ticks=$(grep -ac 'Call user32.GetCursorPos' "$work/trace.log" || true)
    echo "$repaints $ticks"
}

read -r -a inc <<<"$(measure "$incremental_exe" 2)"
read -r -a full <<<"$(measure "$full_exe" 2)"
read -r -a floor <<<"$(measure "$work/timer_floor.exe" 1)"
read -r -a inc_paints <<<"$(count_repaints "$incremental_exe")"
read -r -a full_paints <<<"$(count_repaints "$full_exe")"

echo "CPU seconds over ${seconds} s at 1920x1080 (program = the wine process of quorvel.exe)"
printf '%-14s %-7s %10s %12s %8s %14s\n' build mouse program wineserver Xvfb "program/core"
row() {
    printf '%-14s %-7s %10s %12s %8s %13s%%\n' "$1" "$2" "$3" "$4" "$5" \
        "$(awk -v c="$3" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * c / s }')"
}
row incremental still "${inc[0]}" "${inc[1]}" "${inc[2]}"
row full-compose still "${full[0]}" "${full[1]}" "${full[2]}"
row timer-floor still "${floor[0]}" "${floor[1]}" "${floor[2]}"
row incremental moving "${inc[3]}" "${inc[4]}" "${inc[5]}"
row full-compose moving "${full[3]}" "${full[4]}" "${full[5]}"
row timer-floor moving "${floor[3]}" "${floor[4]}" "${floor[5]}"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }
echo "ratio incremental/full-compose, program:          still $(ratio "${inc[0]}" "${full[0]}")  moving $(ratio "${inc[3]}" "${full[3]}")"
echo "ratio incremental/full-compose, program+server+X: still $(ratio "$(awk -v a="${inc[0]}" -v b="${inc[1]}" -v c="${inc[2]}" 'BEGIN{print a+b+c}')" "$(awk -v a="${full[0]}" -v b="${full[1]}" -v c="${full[2]}" 'BEGIN{print a+b+c}')")  moving $(ratio "$(awk -v a="${inc[3]}" -v b="${inc[4]}" -v c="${inc[5]}" 'BEGIN{print a+b+c}')" "$(awk -v a="${full[3]}" -v b="${full[4]}" -v c="${full[5]}" 'BEGIN{print a+b+c}')")"
echo "ratio incremental/timer-floor, program:           still $(ratio "${inc[0]}" "${floor[0]}")  moving $(ratio "${inc[3]}" "${floor[3]}")"
echo "mouse moving, under the relay trace (slower): repaints/ticks"
echo "  incremental  ${inc_paints[0]}/${inc_paints[1]} = $(ratio "${inc_paints[0]}" "${inc_paints[1]}")"
echo "  full-compose ${full_paints[0]}/${full_paints[1]} = $(ratio "${full_paints[0]}" "${full_paints[1]}")"
