#!/usr/bin/env bash
# coursereel-host play in a real window on a virtual X display: a real pointer (xdotool) clicks the
# play/pause toggle, and screenshots of the window (xwd) show that the seek slider stopped and the
# pause indicator came up, while the host's trace says what the click changed; then it picks a speed
# in the combo box and drags the volume slider. Escape ends the window.
#   PlayWindowTest.sh HOST PROJECT_DIR XWD_REGION WORK_DIR
# Exit 77 (skipped) only when Xvfb is not installed.
set -euo pipefail
Host=$1
Project=$2
Region=$3
Work=$4

# shellcheck source=VirtualDisplay.sh
source "$(dirname "$0")/VirtualDisplay.sh"
RequireVirtualDisplay xdotool xwd

PrepareWork

# Where the controls are: the host's own headless run says where the pointer lands on each.
cat >"$Work/where.scn" <<'EOF'
widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud
tick 1f
move Hud.Player.PauseButton
click Hud.Player.PauseButton
move Hud.Player.PauseImage
move Hud.Player.MovieProgress
select Hud.Player.ComboPlaySpeed "2x"
drag Hud.Player.VolumeProgress 0.3
EOF
"$Host" run "$Project" "$Work/where.scn" >"$Work/where.log"
Pointers=$(sed -n 's/^ *pointer at (\([0-9.]*\), \([0-9.]*\)).*/\1 \2/p' "$Work/where.log")
read -r ButtonX ButtonY < <(sed -n 1p <<<"$Pointers")
read -r IndicatorX IndicatorY < <(sed -n 3p <<<"$Pointers")
read -r SliderX SliderY < <(sed -n 4p <<<"$Pointers")
read -r ComboX ComboY < <(sed -n 5p <<<"$Pointers")
read -r VolumeX VolumeY < <(sed -n 6p <<<"$Pointers")
read -r RowX RowY < <(sed -n 's/^ *picked "2x" at (\([0-9.]*\), \([0-9.]*\)).*/\1 \2/p' "$Work/where.log")
read -r VolumeToX VolumeToY < <(sed -n 's/^ *dragged to (\([0-9.]*\), \([0-9.]*\)).*/\1 \2/p' "$Work/where.log")
[ -n "${ButtonX:-}" ] && [ -n "${IndicatorX:-}" ] && [ -n "${SliderX:-}" ] && [ -n "${VolumeX:-}" ] &&
	[ -n "${RowX:-}" ] && [ -n "${VolumeToX:-}" ] ||
	Fail "no pointer positions in the headless run: $(cat "$Work/where.log")"
ButtonX=${ButtonX%.*} ButtonY=${ButtonY%.*} IndicatorX=${IndicatorX%.*} IndicatorY=${IndicatorY%.*}
SliderX=${SliderX%.*} SliderY=${SliderY%.*} ComboX=${ComboX%.*} ComboY=${ComboY%.*}
RowX=${RowX%.*} RowY=${RowY%.*} VolumeX=${VolumeX%.*} VolumeY=${VolumeY%.*}
VolumeToX=${VolumeToX%.*} VolumeToY=${VolumeToY%.*}

StartVirtualDisplay

# The demo's screen with its first lesson at half speed: sixteen seconds of media, so that the click
# lands while it plays however slowly a loaded machine takes the screenshots before it.
cat >"$Work/start.scn" <<'EOF2'
widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud
tick 1f
expect Hud.Player.MediaPlayer.IsPlaying() == true
call Hud.Player.MediaPlayer.SetRate(0.5)
EOF2
# The quit-after is only a guard: Escape is what ends it.
"$Host" play "$Project" "$Work/start.scn" --quit-after 120 >"$Work/play.log" 2>&1 &
HostPid=$!
Window=$(timeout 60 xdotool search --sync --name "^coursereel-host: " | head -n1) || Fail "no window appeared"

Shot() {
	xwd -silent -id "$Window" -out "$Work/$1.xwd"
	"$Region" "$Work/$1.xwd" "$2" "$3" "$4" "$5"
}
Hash() { sed 's/.* hash //' <<<"$1"; }
Darkest() { sed 's/.* min \([0-9]*\) .*/\1/' <<<"$1"; }
# The seek slider's track, whose thumb moves right as the media plays (and the picture above it).
MovingArea=($((SliderX - 560)) $((SliderY - 160)) 1120 166)
IndicatorArea=($((IndicatorX - 40)) $((IndicatorY - 40)) 80 80)
# The indicator's left bar, white over its dark disc (the icon is 100 x 100 around IndicatorX, IndicatorY).
BarArea=($((IndicatorX - 16)) $((IndicatorY - 18)) 6 36)

# The pointer onto the toggle: the control bar fades in, the media goes on playing.
sleep 2
xdotool mousemove --window "$Window" "$ButtonX" "$ButtonY"
sleep 1
PlayingA=$(Shot playing-a "${MovingArea[@]}")
sleep 0.5
PlayingB=$(Shot playing-b "${MovingArea[@]}")
IndicatorBefore=$(Shot indicator-before "${IndicatorArea[@]}")

# A small move first restarts the control bar's five idle seconds, so it cannot fade out between the
# two pictures below however slowly a loaded machine takes them.
xdotool mousemove --window "$Window" "$ButtonX" "$((ButtonY - 2))" mousemove --window "$Window" "$ButtonX" "$ButtonY"
xdotool click 1
sleep 1
PausedA=$(Shot paused-a "${MovingArea[@]}")
sleep 0.5
PausedB=$(Shot paused-b "${MovingArea[@]}")
IndicatorAfter=$(Shot indicator-after "${IndicatorArea[@]}")
BarAfter=$(Shot bar-after "${BarArea[@]}")

# A combo box selection: open it, then click the option in its dropped-down list.
xdotool mousemove --window "$Window" "$ComboX" "$ComboY" click 1
sleep 0.5
xdotool mousemove --window "$Window" "$RowX" "$RowY" click 1
sleep 0.5
# A drag of the volume slider's thumb, in small moves with the button held.
xdotool mousemove --window "$Window" "$VolumeX" "$VolumeY" mousedown 1
for Step in 1 2 3 4 5 6 7 8; do
	xdotool mousemove --window "$Window" $((VolumeX + (VolumeToX - VolumeX) * Step / 8)) "$VolumeY"
	sleep 0.05
done
xdotool mouseup 1
sleep 0.5

xdotool key Escape
for _ in $(seq 200); do
	kill -0 "$HostPid" 2>/dev/null || break
	sleep 0.1
done
if kill -0 "$HostPid" 2>/dev/null; then
	Fail "Escape did not end the window"
fi
Code=0
wait "$HostPid" || Code=$?
HostPid=""

Failures=()
grep -q "changed: Hud.Player.MediaPlayer.IsPlaying(): true -> false" "$Work/play.log" ||
	Failures+=("the trace does not say the click paused the media")
grep -q "changed: Hud.Player.PauseImage.Visibility: Collapsed -> SelfHitTestInvisible" "$Work/play.log" ||
	Failures+=("the trace does not say the click showed the pause indicator")
grep -q 'changed: Hud.Player.MediaPlayer.GetRate(): [0-9.]* -> 2' "$Work/play.log" ||
	Failures+=("the trace does not say the combo box selection set the rate to 2")
grep -q 'changed: Hud.Player.VolumeValue.Text: ".*" -> " 3"' "$Work/play.log" ||
	Failures+=("the trace does not say the drag set the volume to 3")
[ "$Code" = 0 ] || Failures+=("the host exited with $Code after Escape, not 0")
# Playing, the picture moves; paused, it holds still.
[ "$(Hash "$PlayingA")" != "$(Hash "$PlayingB")" ] ||
	Failures+=("the window's picture did not change while the media played ($PlayingA)")
[ "$(Hash "$PausedA")" = "$(Hash "$PausedB")" ] ||
	Failures+=("the window's picture went on changing after the click paused ($PausedA / $PausedB)")
# The indicator comes up over the picture: after the click its bars are white all over.
[ "$(Hash "$IndicatorBefore")" != "$(Hash "$IndicatorAfter")" ] ||
	Failures+=("the pause indicator's area did not change ($IndicatorAfter)")
[ "$(Darkest "$BarAfter")" -ge 200 ] ||
	Failures+=("the pause indicator's bar is not white after the click ($BarAfter)")

if [ ${#Failures[@]} -gt 0 ]; then
	printf 'FAIL: %s\n' "${Failures[@]}"
	echo "--- the host's trace:"
	cat "$Work/play.log"
	exit 1
fi
echo "the click paused the media in the window; screenshots in $Work"
