#!/usr/bin/env bash
# CPU share of `coursereel-host play` on the demo against ffplay on the same lesson, each for the
# same wall time in its own virtual display (Xvfb), in the same run; medians of RUNS, and the ratio.
# The goal: the host at most twice ffplay's share, ffplay showing the lesson at its own size (its
# default window), which is what ffplay on the same lesson does.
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
Goal=2.0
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
# "native". It runs in the script's shell so that the exit trap can stop its display server.
FfplayShare=
RunFfplay()
{
	local SizeArgs=()
	if [[ $1 != native ]]; then
		SizeArgs=(-x "${1%x*}" -y "${1#*x}")
	fi
	local CpuUsed
	StartDisplay
	CpuUsed=$(DISPLAY=$Display SDL_AUDIODRIVER=dummy CpuSeconds taskset -c "$Cpu" timeout -s INT "$Seconds" \
		ffplay -hide_banner -loglevel error -nostats "${SizeArgs[@]}" "$Lesson")
	StopDisplay
	FfplayShare=$(Share "$CpuUsed")
}

HostShares=()
FfplayShares=()
AlsoShares=()
for Run in $(seq "$Runs"); do
	StartDisplay
	HostCpu=$(DISPLAY=$Display SDL_AUDIODRIVER=dummy CpuSeconds taskset -c "$Cpu" "$Host" play "$Demo" --quiet \
		--quit-after "$Seconds")
	StopDisplay
	HostShares+=("$(Share "$HostCpu")")
	RunFfplay native
	FfplayShares+=("$FfplayShare")
	Line="run $Run: coursereel-host play ${HostShares[-1]} %, ffplay ${FfplayShares[-1]} %"
	if [[ $AlsoSize != none ]]; then
		RunFfplay "$AlsoSize"
		AlsoShares+=("$FfplayShare")
		Line+=", ffplay at $AlsoSize ${AlsoShares[-1]} %"
	fi
	echo "$Line of a core"
done
HostMedian=$(printf '%s\n' "${HostShares[@]}" | Median)
FfplayMedian=$(printf '%s\n' "${FfplayShares[@]}" | Median)
RatioOf()
{
	awk -v H="$HostMedian" -v F="$1" 'BEGIN { printf "%.2f", (F > 0 ? H / F : 0) }'
}
Ratio=$(RatioOf "$FfplayMedian")
Met=$(awk -v R="$Ratio" -v G="$Goal" 'BEGIN { print (R <= G) ? "met" : "MISSED" }')
echo
printf '%-44s %10s\n' "program (${Seconds} s, median of $Runs, cores $Cpu)" "CPU share"
printf '%-44s %9s%%\n' "coursereel-host play $Demo" "$HostMedian"
printf '%-44s %9s%%\n' "ffplay $(basename "$Lesson") (its own size)" "$FfplayMedian"
if [[ $AlsoSize != none ]]; then
	AlsoMedian=$(printf '%s\n' "${AlsoShares[@]}" | Median)
	printf '%-44s %9s%%\n' "ffplay $(basename "$Lesson") ($AlsoSize)" "$AlsoMedian"
fi
echo "load average $(uptime | sed "s/.*load average: //")"
echo "ratio $Ratio (goal <= $Goal: $Met)"
if [[ $AlsoSize != none ]]; then
	echo "ratio against ffplay at $AlsoSize $(RatioOf "$AlsoMedian")"
fi
[[ $RequireGoal -eq 0 || $Met == met ]]
