#!/usr/bin/env bash
# A soak run of the real quorvel.exe under Wine: MINUTES (10 unless given) of random but
# reproducible use through XTest (the pointer kept moving at 100 Hz, ruler drags and snaps, right
# presses, the palette's check boxes, colour dialogs confirmed and cancelled, the usage box,
# palette caption drags against the edges), sampling the process every few seconds (its resident
# set, and its handles and threads as Windows counts them), checking that it still answers, then
# ending it through "x" and OK. It runs the end-to-end test Soak.* for that long, on an Xvfb of
# the test's own and a Wine prefix of this script's own; the test fails on a crash, a box, a
# program that stops answering, an exit code other than 0, or a resident set that grows past
# its bound after the warm-up.
#
# Writes build/soak/<time>-seed<SEED>/: samples.csv (one row per sample), summary.txt (the
# figures at the first sample, after the warm-up and at the end, their maximum and slope, the
# number of each action, the exit code, any box seen) and log.txt (the test's output).
# Not part of ./test: it runs for as long as it is asked to.
#
# Usage: bench/soak.sh [--no-build] [MINUTES]
#   It installs what is missing and builds first, as ./test does; --no-build runs what is built.
#   QUORVEL_SOAK_SEED=N repeats the input of an earlier run (its seed is printed; a new one is
#   drawn otherwise). QUORVEL_SOAK_WINDOWS_COUNTS=0 samples the resident set alone.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=1
if [[ ${1:-} == --no-build ]]; then
    build=0
    shift
fi
minutes=${1:-10}
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || {
    echo "usage: bench/soak.sh [--no-build] [MINUTES]" >&2
    exit 2
}
seed=${QUORVEL_SOAK_SEED:-$(((RANDOM << 15) | RANDOM))}

if ((build)); then
    "$root/scripts/install-deps.sh"
    for preset in win native; do
        (cd "$root" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" >/dev/null)
    done
fi
e2e=$root/build/native/tests/e2e/quorvel_e2e
[[ -x $e2e ]] || { echo "soak: $e2e is missing (build the presets win and native)" >&2; exit 1; }

out=$root/build/soak/$(date +%Y%m%d-%H%M%S)-seed$seed
mkdir -p "$out"
work=$(mktemp -d /tmp/quorvel-soak.XXXXXX)
# The processes of the prefix's session, which this run started: found by their WINEPREFIX.
session_processes() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$work/prefix"; then
            environ=${environ#/proc/}
            echo "${environ%/environ}"
        fi
    done
}
cleanup() {
    # The prefix is this script's own: its session, if the test left one, and its folder go.
    # Where the session's server has died, its other processes live on without it (and would
    # keep the prefix's folder busy): they are ended by their ids.
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    local pids
    pids=$(session_processes)
    [[ -z $pids ]] || kill $pids 2>/dev/null || true
    "$e2e" --remove-prefix "$work/prefix" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "soak: $minutes min, seed $seed (QUORVEL_SOAK_SEED=$seed repeats it); figures in $out"
"$e2e" --make-prefix "$work/prefix"
status=0
# The test's output goes to a file, shown as it grows for as long as the test runs: a pipe would
# stay open as long as any process of the Wine session that inherited it, which outlives the
# test when the session's server dies.
QUORVEL_E2E_PREFIX=$work/prefix QUORVEL_SOAK_SECONDS=$((minutes * 60)) QUORVEL_SOAK_SEED=$seed \
    QUORVEL_SOAK_OUT=$out "$e2e" --gtest_filter='Soak.*' >"$out/log.txt" 2>&1 &
test_pid=$!
tail -n +1 -f --pid="$test_pid" "$out/log.txt"
wait "$test_pid" || status=$?

echo
if [[ -f $out/summary.txt ]]; then
    cat "$out/summary.txt"
else
    echo "soak: no summary (see $out/log.txt)"
fi
echo "samples: $out/samples.csv"
exit "$status"
