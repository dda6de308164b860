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

# shellcheck source=VirtualDisplay.sh
source "$(dirname "$0")/VirtualDisplay.sh"
RequireVirtualDisplay xdotool

PrepareWork
StartVirtualDisplay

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
