#!/usr/bin/env bash
# coursereel-host play, paused, on a virtual X display: once nothing moves it waits for input instead
# of ticking, yet the control bar's five-second countdown still ends and closes the bar; a real pointer
# movement (xdotool) wakes it and opens the bar again; SIGTERM ends it while it waits.
#   PlayIdleTest.sh HOST PROJECT_DIR WORK_DIR
# Exit 77 (skipped) only when Xvfb is not installed.
set -euo pipefail
Host=$1
Project=$2
Work=$3

if ! command -v Xvfb >/dev/null; then
	echo "Xvfb is not installed: skipped (Tools/install-dependencies.sh installs it)"
	exit 77
fi
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed (Tools/install-dependencies.sh installs it)"; exit 1; }

rm -rf "$Work"
mkdir -p "$Work"
XvfbPid=""
HostPid=""
Cleanup() {
	[ -n "$HostPid" ] && kill "$HostPid" 2>/dev/null || true
	[ -n "$XvfbPid" ] && kill "$XvfbPid" 2>/dev/null || true
}
trap Cleanup EXIT
Fail() {
	echo "FAIL: $*"
	echo "--- the host's trace:"
	cat "$Work/play.log" 2>/dev/null || true
	exit 1
}

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$Work/display" 2>"$Work/xvfb.log" &
XvfbPid=$!
for _ in $(seq 100); do
	[ -s "$Work/display" ] && break
	sleep 0.1
done
[ -s "$Work/display" ] || Fail "Xvfb did not start: $(cat "$Work/xvfb.log")"
export DISPLAY=":$(head -n1 "$Work/display")"

# Paused by its button, as a hand pauses it: the pointer's movement opens the control bar.
cat >"$Work/paused.scn" <<'EOF'
widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud
tick 1f
click Hud.Player.PauseButton
expect Hud.Player.MediaPlayer.IsPlaying() == false
EOF
# The quit-after is only a guard: SIGTERM is what ends it.
"$Host" play "$Project" "$Work/paused.scn" --quit-after 120 >"$Work/play.log" 2>&1 &
HostPid=$!
Window=$(timeout 60 xdotool search --sync --name "^coursereel-host: " | head -n1) || Fail "no window appeared"

# Five seconds of countdown and half a second of closing, then nothing moves until the pointer does.
sleep 8
xdotool mousemove --window "$Window" 300 300
sleep 1
kill -TERM "$HostPid"
Status=0
timeout 5 tail --pid="$HostPid" -f /dev/null || Fail "SIGTERM did not end the waiting play within 5 s"
wait "$HostPid" || Status=$?
HostPid=""
[ "$Status" -eq 143 ] || Fail "exit status $Status after SIGTERM, not 143"

Animations=$(sed -n 's/.*animation: Hud.Player \(plays\|finished\) \([A-Za-z]*\).*/\1 \2/p' "$Work/play.log" | tr '\n' ',')
Expected="finished OpenBar,plays CloseBar,finished CloseBar,plays OpenBar,"
[[ $Animations == *"$Expected"* ]] ||
	Fail "the bar's animations ran as '$Animations', not with '$Expected' in them"
Waits=$(sed -n 's/.* \([0-9]*\) waits for input$/\1/p' "$Work/play.log")
[ -n "$Waits" ] && [ "$Waits" -ge 1 ] || Fail "it never waited for input (waits: '${Waits}')"
echo "PASS: waited for input $Waits times; the countdown closed the bar and the pointer opened it again"
