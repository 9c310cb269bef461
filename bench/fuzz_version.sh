#!/usr/bin/env bash
# Coverage-guided fuzzing of the version parser (src/ui/VersionInfo.cpp) with libFuzzer, ASan and
# UBSan; with --elf, of the ELF section reader that the Linux program reads its version structure
# with (src/ui/gtk/ElfSection.cpp) instead. Builds the fuzz targets with clang (preset fuzz, into
# build/fuzz), fuzzes the one asked for for SECONDS on a working copy of its committed seeds
# (tests/fuzz/corpus, or elf_corpus) and of every crash input found before (tests/fuzz/crashes,
# or elf_crashes), and prints the executions, the coverage and the findings. A finding (a
# sanitizer report, a broken check of the target's, a leak, a hang) ends the run; its input is
# saved in the crash folder, to be committed with the fix, and the native build's test
# version_info_replay (elf_section_replay) runs it from then on. The committed corpus is left
# alone unless --merge-corpus is given: then the inputs of the run that add coverage are merged
# into it.
# Not part of ./test: it measures and searches for faults for as long as it is told.
#
# Usage: bench/fuzz_version.sh SECONDS [--merge-corpus] [--elf]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

usage() {
    echo "usage: bench/fuzz_version.sh SECONDS [--merge-corpus] [--elf]" >&2
    exit 2
}
[[ $# -ge 1 && $1 =~ ^[1-9][0-9]*$ ]] || usage
seconds=$1
shift
merge=0
target=version_info
inputs=""
for arg in "$@"; do
    case "$arg" in
    --merge-corpus) merge=1 ;;
    --elf)
        target=elf_section
        inputs=elf_
        ;;
    *) usage ;;
    esac
done

"$root/scripts/install-deps.sh" --fuzz
(cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz >/dev/null)
fuzzer=$root/build/fuzz/tests/fuzz/quorvel_${target}_fuzzer
corpus=$root/tests/fuzz/${inputs}corpus
crashes=$root/tests/fuzz/${inputs}crashes
log=$root/build/fuzz/fuzz_$target.log

work=$(mktemp -d /tmp/quorvel-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
# libFuzzer adds what it finds to the first directory, the working copy of the seeds; the crash
# inputs are read from a copy of their own (the README there is no input).
mkdir "$work/corpus" "$work/crashes" "$work/artifacts"
cp -t "$work/corpus" "$corpus"/*
find "$crashes" -maxdepth 1 -type f ! -name README.md -exec cp -t "$work/crashes" {} +
echo "fuzz_version: fuzzing $target for $seconds s from $(find "$work/corpus" -type f | wc -l) seeds" \
    "and $(find "$work/crashes" -type f | wc -l) crash inputs (log: ${log#"$root"/})"

# The real version data is 628 bytes; 4096 leaves room for every structure the parser walks,
# while inputs near the largest node (64 KiB) make each run about ten times slower. The ELF
# seeds, objects holding that data, are about 1.2 KiB.
options=(-max_len=4096 -timeout=10)
status=0
"$fuzzer" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/crashes" >"$log" 2>&1 || status=$?

# libFuzzer's last status line ("#N DONE cov: C ft: F corp: K/Sb ... exec/s: E") and its final
# statistics.
last=$(grep -E '^#[0-9]+[[:space:]].*cov: ' "$log" | tail -n 1 || true)
field() {
    sed -nE "s/.*[[:space:]]$1: ([^[:space:]]+).*/\1/p" <<<"$last"
}
stat() {
    sed -nE "s/^stat::$1:[[:space:]]*([0-9]+).*/\1/p" "$log" | tail -n 1
}
corp=$(field corp)
echo "fuzz_version: executions: $(stat number_of_executed_units) ($(stat average_exec_per_sec) exec/s)"
echo "fuzz_version: coverage: cov $(field cov), ft $(field ft)"
echo "fuzz_version: corpus: ${corp%%/*} inputs, ${corp#*/}"

findings=("$work"/artifacts/*)
if [[ ! -e ${findings[0]} ]]; then
    if ((status != 0)); then
        echo "fuzz_version: libFuzzer failed (exit $status) without a finding; see the log" >&2
        exit "$status"
    fi
    echo "fuzz_version: findings: none"
else
    echo "fuzz_version: findings: ${#findings[@]}"
    grep -E "^(SUMMARY: |${target}_fuzzer: |==[0-9]+== ?ERROR: )" "$log" | sed 's/^/    /' || true
    for finding in "${findings[@]}"; do
        cp "$finding" "$crashes/"
        echo "fuzz_version: saved ${crashes#"$root"/}/$(basename "$finding")"
    done
    exit 1
fi

if ((merge)); then
    before=$(find "$corpus" -type f | wc -l)
    "$fuzzer" "${options[@]}" -merge=1 "$corpus" "$work/corpus" >>"$log" 2>&1
    echo "fuzz_version: merged $(($(find "$corpus" -type f | wc -l) - before)) inputs into" \
        "${corpus#"$root"/}"
fi
