#!/usr/bin/env bash
# Takes the pictures at the top of the README, each on an Xvfb display of its own, over the same
# desktop with one window drawn here:
#   docs/quorvel.png        the real build/win/quorvel.exe under Wine;
#   docs/quorvel-linux.png  the native Linux program, build/linux/quorvel (no window manager, so
#                           its palette shows without a title bar).
# In each, both rulers are dragged to that window's top-left corner (so the corner figures show),
# both cross-hair lines are switched on in the palette, and the pointer rests on the window's
# button, so the readouts measure the button's corner from the window's. Run it after a change
# that shows, and look at the pictures before committing them.
#
# Usage: scripts/screenshot.sh [--no-build] [exe|linux]
#   Both pictures by default; exe or linux takes that one alone. It installs what is missing and
#   builds the presets it needs (win, linux) first; --no-build takes what is built.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=1
kinds=(exe linux)
for arg in "$@"; do
  case "$arg" in
  --no-build) build=0 ;;
  exe | linux) kinds=("$arg") ;;
  *)
    echo "usage: scripts/screenshot.sh [--no-build] [exe|linux]" >&2
    exit 2
    ;;
  esac
done

wants() {
  [[ " ${kinds[*]} " == *" $1 "* ]]
}

if ((build)); then
  if wants exe; then
    scripts/install-deps.sh --screenshot
    cmake --preset win >/dev/null
    cmake --build --preset win >/dev/null
  else
    scripts/install-deps.sh --linux --screenshot
  fi
  if wants linux; then
    cmake --preset linux >/dev/null
    cmake --build --preset linux >/dev/null
  fi
fi
exe=$root/build/win/quorvel.exe
program=$root/build/linux/quorvel
for kind in "${kinds[@]}"; do
  case "$kind" in
  exe) file=$exe preset=win ;;
  linux) file=$program preset=linux ;;
  esac
  [ -f "$file" ] || {
    echo "screenshot: $file is missing (build the preset $preset)" >&2
    exit 1
  }
done

# A prefix of the script's own, made once and kept, as ./run keeps its own.
prefix=$root/build/screenshot/wineprefix
width=1024
height=640

# Where the desktop's window stands, and its button, on which the pointer will rest.
window_left=300
window_top=170
button_left=620
button_top=400
# Where the rulers go: their zero ends on the window's left and top edges, each ruler standing
# off the window by some pixels, so that the corner figures have room.
ruler_top=100
ruler_left=230

# The processes of the prefix's Wine session, which this script started (found by their
# WINEPREFIX, which only this script uses).
session_processes() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
      environ=${environ#/proc/}
      echo "${environ%/environ}"
    fi
  done
}

# Polls `command...` until it succeeds, for at most `seconds`: every wait in this script is one
# of these, never a sleep of a length that was guessed.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "screenshot: $what did not happen within ${seconds} s" >&2
      return 1
    fi
    sleep 0.2
  done
}

no_session() {
  [ -z "$(session_processes)" ]
}

# The colour of the screen's pixel at x, y, as #RRGGBB.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
pixel_is() {
  [ "$(pixel "$1" "$2")" = "$3" ]
}

# A window's place and size on the screen, outer frame included: sets win_x, win_y, win_width
# and win_height.
window_geometry() {
  local key value
  while IFS='=' read -r key value; do
    case "$key" in
    X) win_x=$value ;;
    Y) win_y=$value ;;
    WIDTH) win_width=$value ;;
    HEIGHT) win_height=$value ;;
    esac
  done < <(xdotool getwindowgeometry --shell "$1")
}
# The palette: the visible window titled Quorvel that is more than a pixel wide (under Wine the
# application window, with the same title, is one pixel).
palette_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null); do
    window_geometry "$id"
    if ((win_width > 1)); then
      echo "$id"
      return 0
    fi
  done
  return 1
}
# Moves the pointer to x, y and clicks there with the left button.
click_at() {
  xdotool mousemove --sync "$1" "$2" click 1
}
# Drags with the left button from x1, y1 to x2, y2, through a point between them.
drag() {
  xdotool mousemove --sync "$1" "$2" mousedown 1 \
    mousemove --sync $((($1 + $3) / 2)) $((($2 + $4) / 2)) \
    mousemove --sync "$3" "$4" mouseup 1
}

# Starts the exe under Wine on $DISPLAY, in the script's prefix; sets quorvel_pid.
start_exe() {
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine draws the Japanese texts only under a Japanese locale.
  export LANG=ja_JP.UTF-8
  unset LC_ALL LC_CTYPE LC_MESSAGES
  if [ ! -f "$prefix/system.reg" ]; then
    echo "screenshot: making the Wine prefix $prefix (once)" >&2
    mkdir -p "$prefix"
    wineboot -i
    # No crash dialog that waits for a click; Wine draws the palette's caption itself.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null
  fi
  wine "$exe" >"$work/quorvel.log" 2>&1 &
  quorvel_pid=$!
}

# Starts the native program on $DISPLAY, with GTK's default theme and its settings in memory
# (no dconf, no accessibility bus); sets quorvel_pid.
start_linux() {
  GTK_THEME=Adwaita GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$program" >"$work/quorvel.log" 2>&1 &
  quorvel_pid=$!
}

# Ends what take_picture started. The program first; under Wine the session's own processes (its
# server, services, desktop) end by themselves once it is gone, and are ended by their ids if
# they do not.
cleanup() {
  [ -z "$quorvel_pid" ] || kill "$quorvel_pid" 2>/dev/null || true
  if [ "$kind" = exe ] && ! wait_for 30 "the end of the Wine session" no_session 2>/dev/null; then
    local pids
    mapfile -t pids < <(session_processes)
    ((${#pids[@]} == 0)) || kill "${pids[@]}" 2>/dev/null || true
  fi
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

# Takes the picture of one kind of program (exe or linux) into `out`, on an Xvfb of its own.
# Runs in a subshell, whose exit ends what it started.
take_picture() {
  kind=$1
  local out=$2
  work=$(mktemp -d /tmp/quorvel-screenshot.XXXXXX)
  xvfb_pid=""
  quorvel_pid=""
  trap cleanup EXIT

  # A session of the prefix left from an earlier run would keep its own display.
  if [ "$kind" = exe ]; then
    wait_for 30 "the end of an earlier session of $prefix" no_session
  fi

  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${width}x${height}x24" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for 30 "Xvfb's start" grep -qs '^[0-9][0-9]*$' "$work/display"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY

  # The desktop: a background, a few icons, and a window with a title bar, lines of text and a
  # button. It is the root window's background, so it needs no process of its own.
  local icons=() y
  for y in 40 120 200; do
    icons+=(-fill '#e8eef5' -draw "roundrectangle 952,$y 992,$((y + 40)) 8,8")
  done
  convert -size "${width}x${height}" gradient:'#274b6d-#3f8a8c' "${icons[@]}" \
    -fill '#00000040' -draw "rectangle $((window_left + 6)),$((window_top + 6)) 826,476" \
    -fill '#f6f7f9' -draw "rectangle $window_left,$window_top 820,470" \
    -fill '#d5dbe3' -draw "rectangle $window_left,$window_top 820,$((window_top + 28))" \
    -fill '#b8c2cf' -draw "rectangle 328,230 700,240" -draw "rectangle 328,256 760,266" \
    -draw "rectangle 328,282 640,292" -draw "rectangle 328,308 720,318" \
    -fill '#2f6fd0' -draw "rectangle $button_left,$button_top 740,436" \
    "$work/desktop.png"
  # display ends with 1 even when it has set the background, so the background is checked
  # instead.
  display -window root "$work/desktop.png" || true
  pixel_is $((button_left + 60)) $((button_top + 18)) '#2F6FD0' || {
    echo "screenshot: could not show the desktop on $DISPLAY" >&2
    exit 1
  }

  "start_$kind"
  wait_for 120 "the palette's window" palette_window >/dev/null
  # The horizontal ruler's blue frame along the top of the screen.
  wait_for 60 "the rulers' pictures" pixel_is 100 0 '#0000FF'

  # The two cross-hair check boxes, at their places in the palette's client area (110 x 190 at
  # 96 pixels per inch): the frame, if any, is as thick at the bottom as at the sides.
  window_geometry "$(palette_window)"
  local border=$(((win_width - 110) / 2))
  local client_left=$((win_x + border))
  local client_top=$((win_y + win_height - border - 190))
  click_at $((client_left + 12)) $((client_top + 32))
  click_at $((client_left + 12)) $((client_top + 55))
  # With the pointer on the second box, both lines run through it: the horizontal one to the
  # right edge of the screen, the vertical one to the bottom.
  wait_for 30 "the cross-hair lines" pixel_is $((width - 40)) $((client_top + 55)) '#000080'
  wait_for 30 "the cross-hair lines" pixel_is $((client_left + 12)) $((height - 40)) '#000080'

  # The horizontal ruler, grabbed at (200, 12), so that its zero end lands on the window's left
  # edge; then the vertical one, grabbed at (12, 300), so that its zero end lands on the top
  # edge.
  drag 200 12 $((200 + window_left - 24)) $((12 + ruler_top))
  wait_for 30 "the horizontal ruler's move" pixel_is $((window_left + 100)) "$ruler_top" '#0000FF'
  drag 12 300 $((12 + ruler_left)) $((300 + window_top - 24))
  wait_for 30 "the vertical ruler's move" pixel_is "$ruler_left" $((window_top + 100)) '#0000FF'

  # The pointer on the button's corner: each readout's marker inverts its ruler's white
  # background (row and column 2 of the rulers), and the cross-hair lines run up to the gap
  # around it.
  xdotool mousemove --sync "$button_left" "$button_top"
  wait_for 30 "the horizontal readout" pixel_is "$button_left" $((ruler_top + 2)) '#000000'
  wait_for 30 "the vertical readout" pixel_is $((ruler_left + 2)) "$button_top" '#000000'
  wait_for 30 "the cross-hair lines" pixel_is $((button_left - 60)) "$button_top" '#000080'

  import -window root "$out"
  echo "screenshot: $out"
}

for kind in "${kinds[@]}"; do
  case "$kind" in
  exe) (take_picture exe "$root/docs/quorvel.png") ;;
  linux) (take_picture linux "$root/docs/quorvel-linux.png") ;;
  esac
done
