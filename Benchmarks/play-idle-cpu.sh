#!/usr/bin/env bash
# CPU share of `coursereel-host play` on the demo against ffplay on the same lesson, each for the
# same wall time in its own virtual display (Xvfb), in the same run; medians of RUNS, and the ratio.
# The goal: the host at most twice ffplay's share.
#
#   Benchmarks/play-idle-cpu.sh [--seconds N] [--runs N] [--cpu N] [--binaries DIR] [--require_goal]
#
# Both programs are pinned to the same core (--cpu, 1 by default); the display servers are not.
# ffplay shows the lesson at the size the demo shows it (1280 x 720, --ffplay-size WxH to change),
# so that both scale and present the same picture; "native" shows it at its own size.
set -euo pipefail
cd "$(dirname "$0")/.."

Seconds=10
Runs=5
Cpu=1
Binaries=build/development/Binaries
RequireGoal=0
Goal=2.0
FfplaySize=1280x720
while [[ $# -gt 0 ]]; do
	case $1 in
		--seconds) Seconds=$2; shift 2 ;;
		--runs) Runs=$2; shift 2 ;;
		--cpu) Cpu=$2; shift 2 ;;
		--binaries) Binaries=$2; shift 2 ;;
		--ffplay-size) FfplaySize=$2; shift 2 ;;
		--require_goal) RequireGoal=1; shift ;;
		*) echo "$0: unknown argument '$1'" >&2; exit 2 ;;
	esac
done
Host=$Binaries/coursereel-host
Demo=Examples/TutoriaDemo
Lesson=$(find "$Demo/Media" -maxdepth 1 -type f | sort | head -n 1)
for Tool in Xvfb ffplay taskset; do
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

# A display of its own for each program, so that neither draws into the other's server.
StartDisplay()
{
	local Display
	for Display in $(seq 90 140); do
		if [[ ! -e /tmp/.X11-unix/X$Display && ! -e /tmp/.X$Display-lock ]]; then
			Xvfb ":$Display" -screen 0 "${Width}x${Height}x24" -nolisten tcp >/dev/null 2>&1 &
			XvfbPid=$!
			for _ in $(seq 50); do
				[[ -e /tmp/.X11-unix/X$Display ]] && break
				sleep 0.1
			done
			echo ":$Display"
			return 0
		fi
	done
	echo "$0: no free X display number" >&2
	return 1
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

SizeArgs=()
if [[ $FfplaySize != native ]]; then
	SizeArgs=(-x "${FfplaySize%x*}" -y "${FfplaySize#*x}")
fi
HostShares=()
FfplayShares=()
for Run in $(seq "$Runs"); do
	Display=$(StartDisplay)
	HostCpu=$(DISPLAY=$Display SDL_AUDIODRIVER=dummy CpuSeconds taskset -c "$Cpu" "$Host" play "$Demo" --quiet \
		--quit-after "$Seconds")
	StopDisplay
	Display=$(StartDisplay)
	FfplayCpu=$(DISPLAY=$Display SDL_AUDIODRIVER=dummy CpuSeconds taskset -c "$Cpu" timeout -s INT "$Seconds" \
		ffplay -hide_banner -loglevel error -nostats "${SizeArgs[@]}" "$Lesson")
	StopDisplay
	HostShares+=("$(awk -v C="$HostCpu" -v S="$Seconds" 'BEGIN { printf "%.2f", 100 * C / S }')")
	FfplayShares+=("$(awk -v C="$FfplayCpu" -v S="$Seconds" 'BEGIN { printf "%.2f", 100 * C / S }')")
	echo "run $Run: coursereel-host play ${HostShares[-1]} %, ffplay ${FfplayShares[-1]} % of a core"
done
HostMedian=$(printf '%s\n' "${HostShares[@]}" | Median)
FfplayMedian=$(printf '%s\n' "${FfplayShares[@]}" | Median)
Ratio=$(awk -v H="$HostMedian" -v F="$FfplayMedian" 'BEGIN { printf "%.2f", (F > 0 ? H / F : 0) }')
Met=$(awk -v R="$Ratio" -v G="$Goal" 'BEGIN { print (R <= G) ? "met" : "MISSED" }')
echo
printf '%-34s %10s\n' "program (${Seconds} s, median of $Runs)" "CPU share"
printf '%-34s %9s%%\n' "coursereel-host play $Demo" "$HostMedian"
printf '%-34s %9s%%\n' "ffplay $(basename "$Lesson") ($FfplaySize)" "$FfplayMedian"
echo "ratio $Ratio (goal <= $Goal: $Met)"
[[ $RequireGoal -eq 0 || $Met == met ]]
