#!/usr/bin/env bash
# Installs what building and testing Quorvel needs on Debian 12, only what is missing.
# Safe to run again: every step checks first, and with everything in place it takes a moment.
#
# Usage: scripts/install-deps.sh [--linux] [--fuzz] [--screenshot]
#   --linux       only what building and running the native Linux program needs (./run): no
#                 Wine, no MinGW, no test frameworks
#   --fuzz        also what the fuzz build needs (preset fuzz, bench/fuzz_version.sh)
#   --screenshot  also what scripts/screenshot.sh needs to draw a desktop and take the pictures
set -euo pipefail

linux=0
fuzz=0
screenshot=0
for arg in "$@"; do
  case "$arg" in
  --linux) linux=1 ;;
  --fuzz) fuzz=1 ;;
  --screenshot) screenshot=1 ;;
  *)
    echo "usage: scripts/install-deps.sh [--linux] [--fuzz] [--screenshot]" >&2
    exit 2
    ;;
  esac
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The native Linux program: GTK 3 and X11 with the RandR and SHAPE extensions, and a font that
# has the Japanese forms of the palette's texts. Its .deb (the target package) takes its
# dependencies from dpkg-shlibdeps, in dpkg-dev.
linux_pkgs=(
  cmake g++ make pkg-config
  libgtk-3-dev libx11-dev libxrandr-dev libxext-dev fonts-noto-cjk
  dpkg-dev
)
# git: the format check lists the repository's files with it, and the package targets take the
# commit's time for the packages' entries from it. zlib: the unit test that reads the icon's PNG
# files. desktop-file-utils: the check of the .deb's menu entry. openbox and picom: the native
# program's end-to-end tests under a window manager, and under one with a compositor.
pkgs=(
  "${linux_pkgs[@]}"
  git cmake g++ make clang-format
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev desktop-file-utils
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386 wine64
  xvfb xdotool x11-utils x11-xserver-utils libx11-dev libxtst-dev libxext-dev
  fonts-ipafont-gothic locales
  openbox picom
)
if ((linux)); then
  pkgs=("${linux_pkgs[@]}")
fi
# The fuzz build alone needs clang, and with it the runtimes of libFuzzer and of clang's
# sanitizers, which clang only recommends. ./test and ./run build with gcc and do without them,
# so they come only when asked for. The runtimes belong to one clang version, which the preset
# fuzz names.
if ((fuzz)); then
  pkgs+=(clang-14 libclang-rt-14-dev)
fi
# Only the screenshot draws pictures and reads the screen into a file, with ImageMagick; with
# --linux it also needs the X server and the input tool that the full set has anyway.
if ((screenshot)); then
  pkgs+=(imagemagick xvfb xdotool)
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

updated=0
apt_install() {
  echo "install-deps: installing: $*" >&2
  if ((!updated)); then
    $sudo apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

# Wine runs the 32-bit program with 32-bit Linux libraries.
if ((!linux)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi

missing=()
for p in "${pkgs[@]}"; do
  installed "$p" || missing+=("$p")
done
((${#missing[@]} == 0)) || apt_install "${missing[@]}"

# The rest is for Wine.
if ((linux)); then
  exit 0
fi

# Wine shows Japanese only when glibc can load a Japanese locale; without it Wine falls back to
# code page 1252 and draws the palette's texts as boxes.
if ! locale -a 2>/dev/null | grep -qx 'ja_JP.utf8'; then
  echo "install-deps: making the locale ja_JP.UTF-8" >&2
  $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

# Some kernels cannot run 32-bit Linux programs (no IA-32 emulation), and Wine's 32-bit loader is
# one. There qemu runs them, registered with the kernel for 32-bit x86 ELF files. Debian 12's own
# qemu (7.2) takes about a minute for each start of a small Windows program; the one from
# bookworm-backports (8 or later) takes about a second, so that is the one installed.
qemu_is_recent() {
  local version
  installed qemu-user-static || return 1
  version=$(dpkg-query -W -f='${Version}' qemu-user-static)
  dpkg --compare-versions "$version" ge 1:8
}

debian_codename() {
  (. /etc/os-release && echo "$VERSION_CODENAME")
}

# The address of the Debian archive that this machine already uses: the URI of the configured
# source that carries the release itself, from deb822 .sources files or one-line lists. Either
# kind may be missing altogether (a machine with only debian.sources has no sources.list), which
# must not end the script under pipefail.
debian_archive_uri() {
  local codename
  codename=$(debian_codename)
  {
    { cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } | awk -v suite="$codename" '
      BEGIN { RS = "" }
      {
        uri = ""; deb = 0; has = 0
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^URIs:/) { split(lines[i], f, " "); uri = f[2] }
          if (lines[i] ~ /^Types:/ && lines[i] ~ /(^|[ \t])deb([ \t]|$)/) deb = 1
          if (lines[i] ~ /^Suites:/) {
            m = split(lines[i], f, " ")
            for (j = 2; j <= m; j++) if (f[j] == suite) has = 1
          }
        }
        if (deb && has && uri != "") print uri
      }'
    { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } | awk -v suite="$codename" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) print $i
      }'
  } | awk 'NR == 1'
}

binfmt=/proc/sys/fs/binfmt_misc
# Runs 32-bit programs by itself: no qemu registered, and the 32-bit loader starts.
if [ -e "$binfmt/qemu-i386" ] || ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  if ! qemu_is_recent; then
    backports="$(debian_codename)-backports"
    if ! grep -rqs -- "$backports" /etc/apt/sources.list /etc/apt/sources.list.d/; then
      archive=$(debian_archive_uri)
      if [ -z "$archive" ]; then
        echo "install-deps: no Debian package source found to add $backports from" >&2
        exit 1
      fi
      echo "install-deps: adding the $backports package source ($archive)" >&2
      printf '%s\n' 'Types: deb' "URIs: $archive" "Suites: $backports" 'Components: main' \
        'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
        $sudo tee /etc/apt/sources.list.d/quorvel-backports.sources >/dev/null
      updated=0
    fi
    apt_install -t "$backports" qemu-user-static
  fi
  [ -e "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
  interpreter=/usr/bin/qemu-i386
  [ -x "$interpreter" ] || interpreter=/usr/bin/qemu-i386-static
  # A registration keeps its interpreter open (flag F), so another one is replaced.
  if [ -e "$binfmt/qemu-i386" ] && ! grep -qx "interpreter $interpreter" "$binfmt/qemu-i386"; then
    echo -1 | $sudo tee "$binfmt/qemu-i386" >/dev/null
  fi
  if [ ! -e "$binfmt/qemu-i386" ]; then
    echo "install-deps: running 32-bit programs through $interpreter" >&2
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    printf ':qemu-i386:M::%s:%s:%s:F' "$magic" "$mask" "$interpreter" |
      $sudo tee "$binfmt/register" >/dev/null
  fi
  if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    echo "install-deps: this machine cannot run 32-bit programs, so Wine cannot run" >&2
    exit 1
  fi
fi
