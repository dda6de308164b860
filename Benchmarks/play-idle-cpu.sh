#!/usr/bin/env bash
# CPU share of `coursereel-host play` on the demo against ffplay on the same lesson, each for the
# same wall time in its own virtual display (Xvfb), in the same run; medians of RUNS, and the ratios.
# Both are measured playing and paused: the host paused by a click on its pause button right after
# start-up (a scenario), ffplay by its "p" key once its window shows (xdotool). The goals: playing,
# the host at most twice ffplay's share, ffplay showing the lesson at its own size (its default
# window); paused, at most ffplay's share.
#
#   Benchmarks/play-idle-cpu.sh [--seconds N] [--runs N] [--cpu LIST] [--binaries DIR]
#                               [--also-size WxH|none] [--require_goal]
#
# Every program is pinned to the same cores (--cpu, 13 by default; cores 0 and 1 are kept for timing
# runs); the display servers are not. --also-size adds ffplay scaled to WxH (1280x720 by default, the
# size of the demo's video) as a second peer that scales and presents as much as the host does.
# `uptime` is printed with the figures: other work on the machine moves them, both sides alike.
set -euo pipefail
cd "$(dirname "$0")/.."

Seconds=10
Runs=5
Cpu=13
Binaries=build/development/Binaries
RequireGoal=0
PlayingGoal=2.0
PausedGoal=1.0
AlsoSize=1280x720
while [[ $# -gt 0 ]]; do
	case $1 in
		--seconds) Seconds=$2; shift 2 ;;
		--runs) Runs=$2; shift 2 ;;
		--cpu) Cpu=$2; shift 2 ;;
		--binaries) Binaries=$2; shift 2 ;;
		--also-size) AlsoSize=$2; shift 2 ;;
		--require_goal) RequireGoal=1; shift ;;
		*) echo "$0: unknown argument '$1'" >&2; exit 2 ;;
	esac
done
Host=$Binaries/coursereel-host
Demo=Examples/TutoriaDemo
Lesson=$(find "$Demo/Media" -maxdepth 1 -type f | sort | head -n 1)
for Tool in Xvfb ffplay taskset xdotool; do
	command -v "$Tool" >/dev/null || { echo "$0: $Tool is not installed" >&2; exit 1; }
done
[[ -x $Host ]] || { echo "$0: no $Host: build the development preset first" >&2; exit 1; }
Width=$(sed -n 's/^ResolutionSizeX=//p' "$Demo/Config/DefaultGameUserSettings.ini")
Height=$(sed -n 's/^ResolutionSizeY=//p' "$Demo/Config/DefaultGameUserSettings.ini")

Work=$(mktemp -d)
XvfbPid=
cleanup()
{
	if [[ -n $XvfbPid ]]; then
		kill "$XvfbPid" 2>/dev/null || true
		wait "$XvfbPid" 2>/dev/null || true
	fi
	rm -rf "$Work"
}
trap cleanup EXIT

# A display of its own for each program, so that neither draws into the other's server. Xvfb picks a
# free display number itself (-displayfd), which also copes with locks that a killed server left behind;
# this runs in the script's own shell (not in $(...)) so that XvfbPid names the server to stop.
StartDisplay()
{
	local NumberFile=$Work/display
	rm -f "$NumberFile"
	Xvfb -displayfd 3 -screen 0 "${Width}x${Height}x24" -nolisten tcp 3>"$NumberFile" >/dev/null 2>&1 &
	XvfbPid=$!
	for _ in $(seq 100); do
		[[ -s $NumberFile ]] && break
		sleep 0.05
	done
	[[ -s $NumberFile ]] || { echo "$0: Xvfb did not start" >&2; return 1; }
	Display=:$(tr -d '[:space:]' <"$NumberFile")
}

StopDisplay()
{
	kill "$XvfbPid" 2>/dev/null || true
	wait "$XvfbPid" 2>/dev/null || true
	XvfbPid=
}

# CPU seconds (user + system) a command used, as GNU time's children report them through bash's times.
CpuSeconds()
{
	local Out=$Work/times
	(
		"$@" >/dev/null 2>&1 || true
		times >"$Out"
	)
	# The second line of `times` is the children's user and system time, as XmYs.
	sed -n 2p "$Out" | awk '{
		split($1, U, /[ms]/); split($2, S, /[ms]/);
		printf "%.3f\n", U[1] * 60 + U[2] + S[1] * 60 + S[2] }'
}

Median()
{
	sort -g | awk '{ V[NR] = $1 } END { if (NR % 2) print V[(NR + 1) / 2]; else print (V[NR / 2] + V[NR / 2 + 1]) / 2 }'
}

Share()
{
	awk -v C="$1" -v S="$Seconds" 'BEGIN { printf "%.2f", 100 * C / S }'
}

# ffplay for the set wall time in a display of its own, its share into FfplayShare; $1 is WxH or
# "native", $2 "playing" or "paused". It runs in the script's shell so that the exit trap can stop its
# display server.
FfplayShare=
RunFfplay()
{
	local SizeArgs=()
	if [[ $1 != native ]]; then
		SizeArgs=(-x "${1%x*}" -y "${1#*x}")
	fi
	local CpuUsed
	local PauserPid=
	StartDisplay
	if [[ $2 == paused ]]; then
		# Its "p" key pauses it, sent once its window shows; xdotool's CPU is not ffplay's.
		(
			export DISPLAY=$Display
			Window=$(timeout 10 xdotool search --sync --class ffplay 2>/dev/null | head -n 1)
			[[ -n $Window ]] && xdotool windowfocus --sync "$Window" key p
		) >/dev/null 2>&1 &
		PauserPid=$!
	fi
	CpuUsed=$(DISPLAY=$Display SDL_AUDIODRIVER=dummy CpuSeconds taskset -c "$Cpu" timeout -s INT "$Seconds" \
		ffplay -hide_banner -loglevel error -nostats "${SizeArgs[@]}" "$Lesson")
	if [[ -n $PauserPid ]]; then
		kill "$PauserPid" 2>/dev/null || true
		wait "$PauserPid" 2>/dev/null || true
	fi
	StopDisplay
	FfplayShare=$(Share "$CpuUsed")
}

# The host for the set wall time in a display of its own, its share into HostShare; $1 "playing"
# (the demo's start.scn) or "paused".
HostShare=
RunHost()
{
	local SetUp=()
	if [[ $1 == paused ]]; then
		SetUp=("$Work/paused.scn")
	fi
	local CpuUsed
	StartDisplay
	CpuUsed=$(DISPLAY=$Display SDL_AUDIODRIVER=dummy CpuSeconds taskset -c "$Cpu" "$Host" play "$Demo" "${SetUp[@]}" \
		--quiet --quit-after "$Seconds")
	StopDisplay
	HostShare=$(Share "$CpuUsed")
}

# What start.scn shows, then paused as a hand pauses it.
cat >"$Work/paused.scn" <<'EOF'
widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud
tick 1f
click Hud.Player.PauseButton
expect Hud.Player.MediaPlayer.IsPlaying() == false
EOF

HostShares=()
FfplayShares=()
AlsoShares=()
HostPausedShares=()
FfplayPausedShares=()
for Run in $(seq "$Runs"); do
	RunHost playing
	HostShares+=("$HostShare")
	RunFfplay native playing
	FfplayShares+=("$FfplayShare")
	Line="run $Run: playing: coursereel-host play ${HostShares[-1]} %, ffplay ${FfplayShares[-1]} %"
	if [[ $AlsoSize != none ]]; then
		RunFfplay "$AlsoSize" playing
		AlsoShares+=("$FfplayShare")
		Line+=", ffplay at $AlsoSize ${AlsoShares[-1]} %"
	fi
	RunHost paused
	HostPausedShares+=("$HostShare")
	RunFfplay native paused
	FfplayPausedShares+=("$FfplayShare")
	echo "$Line; paused: coursereel-host play ${HostPausedShares[-1]} %, ffplay ${FfplayPausedShares[-1]} % of a core"
done
MedianOf()
{
	printf '%s\n' "$@" | Median
}
RatioOf()
{
	awk -v H="$1" -v F="$2" 'BEGIN { printf "%.2f", (F > 0 ? H / F : 0) }'
}
Verdict()
{
	awk -v R="$1" -v G="$2" 'BEGIN { print (R <= G) ? "met" : "MISSED" }'
}
HostMedian=$(MedianOf "${HostShares[@]}")
FfplayMedian=$(MedianOf "${FfplayShares[@]}")
HostPausedMedian=$(MedianOf "${HostPausedShares[@]}")
FfplayPausedMedian=$(MedianOf "${FfplayPausedShares[@]}")
Ratio=$(RatioOf "$HostMedian" "$FfplayMedian")
PausedRatio=$(RatioOf "$HostPausedMedian" "$FfplayPausedMedian")
Met=$(Verdict "$Ratio" "$PlayingGoal")
PausedMet=$(Verdict "$PausedRatio" "$PausedGoal")
echo
printf '%-52s %10s\n' "program (${Seconds} s, median of $Runs, cores $Cpu)" "CPU share"
printf '%-52s %9s%%\n' "coursereel-host play $Demo, playing" "$HostMedian"
printf '%-52s %9s%%\n' "ffplay $(basename "$Lesson") (its own size), playing" "$FfplayMedian"
if [[ $AlsoSize != none ]]; then
	AlsoMedian=$(MedianOf "${AlsoShares[@]}")
	printf '%-52s %9s%%\n' "ffplay $(basename "$Lesson") ($AlsoSize), playing" "$AlsoMedian"
fi
printf '%-52s %9s%%\n' "coursereel-host play $Demo, paused" "$HostPausedMedian"
printf '%-52s %9s%%\n' "ffplay $(basename "$Lesson") (its own size), paused" "$FfplayPausedMedian"
echo "load average $(uptime | sed "s/.*load average: //")"
echo "playing ratio $Ratio (goal <= $PlayingGoal: $Met)"
if [[ $AlsoSize != none ]]; then
	echo "playing ratio against ffplay at $AlsoSize $(RatioOf "$HostMedian" "$AlsoMedian")"
fi
echo "paused ratio $PausedRatio (goal <= $PausedGoal: $PausedMet)"
[[ $RequireGoal -eq 0 || ($Met == met && $PausedMet == met) ]]
