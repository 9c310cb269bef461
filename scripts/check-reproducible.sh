#!/usr/bin/env bash
# Checks that the releases build reproducibly: builds the packages twice from the commit that is
# checked out, each time in a fresh clone in a folder of its own, one after the other, and
# compares what the two builds made byte for byte: quorvel.exe and its ZIP (preset win, target
# package), and the Linux program and its .deb (preset linux, target package). The two builds
# differ in everything that must not matter: the folder (and the length of its path), the time
# of the build, the time zone and the umask. It prints the SHA-256 sum of each file from each
# build, and fails when any pair differs.
#
# Not part of ./test, since it builds twice; ./test checks the cheap part on every run (the test
# reproducible_exe: no link time and no folder of the build machine in the exe).
#
# Usage: scripts/check-reproducible.sh [win|linux]
#   Both releases by default; win or linux builds and compares that one alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

presets=(win linux)
case "${1:-}" in
"") ;;
win | linux) presets=("$1") ;;
*)
  echo "usage: scripts/check-reproducible.sh [win|linux]" >&2
  exit 2
  ;;
esac

scripts/install-deps.sh
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain)" ]; then
  echo "check-reproducible: the work tree has changes; only the commit ${commit:0:12} is built" >&2
fi

work=$(mktemp -d /tmp/quorvel-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Clones the commit into `folder` and builds the packages there, with the given time zone and
# umask, logging to `folder`.log.
build_in() {
  local folder=$1 zone=$2 mask=$3
  git clone -q --no-checkout "$root" "$folder"
  git -C "$folder" checkout -q --detach "$commit"
  if ! (
    cd "$folder"
    umask "$mask"
    export TZ=$zone
    for preset in "${presets[@]}"; do
      cmake --preset "$preset" && cmake --build --preset "$preset" --target package || exit 1
    done
  ) >"$folder.log" 2>&1; then
    echo "check-reproducible: the build in $folder failed; its log:" >&2
    tail -n 30 "$folder.log" >&2
    exit 1
  fi
}

first=$work/a/quorvel
second=$work/second-build-in-a-folder-with-a-longer-name/quorvel
mkdir -p "$(dirname "$first")" "$(dirname "$second")"
echo "check-reproducible: commit $commit, two builds from fresh clones"
echo "  A: $first (TZ=UTC0, umask 022, $(date -u +%H:%M:%S))"
build_in "$first" UTC0 022
echo "  B: $second (TZ=JST-9, umask 077, $(date -u +%H:%M:%S))"
build_in "$second" JST-9 077

status=0
compare() {
  local name=$1 a=$2 b=$3 sum_a sum_b verdict=identical
  sum_a=$(sha256sum "$a" | cut -d ' ' -f 1)
  sum_b=$(sha256sum "$b" | cut -d ' ' -f 1)
  if ! cmp -s "$a" "$b"; then
    verdict=DIFFERENT
    status=1
  fi
  printf '  %s\n    A %s\n    B %s\n    %s\n' "$name" "$sum_a" "$sum_b" "$verdict"
}
# Compares the file named `name` (a pattern that matches one file) in `folder` of each build.
compare_built() {
  local folder=$1 name=$2 a b
  a=$(find "$first/$folder" -maxdepth 1 -name "$name")
  b=$(find "$second/$folder" -maxdepth 1 -name "$name")
  compare "$folder/$(basename "$a")" "$a" "$b"
}
for preset in "${presets[@]}"; do
  case "$preset" in
  win)
    compare_built build/win quorvel.exe
    compare_built build/win/package 'quorvel-*-win32.zip'
    ;;
  linux)
    compare_built build/linux quorvel
    compare_built build/linux/package 'quorvel_*.deb'
    ;;
  esac
done

if ((status)); then
  echo "check-reproducible: the two builds differ"
else
  echo "check-reproducible: the two builds are identical"
fi
exit "$status"
