#!/usr/bin/env bash
# Runs a fuzz target of Tests/Fuzz: Tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is a kind of input (ContentAsset, WidgetBlueprint, ProjectFile, ScenarioText, ScenarioRun, MediaFile,
# Picture, Utf8, HeaderTool), or "all" for every one of them side by side, as many at a time as the machine has
# cores (FUZZ_PARALLEL overrides). Each runs its committed corpus first, then SECONDS of new inputs; new inputs that
# reach new code go to build/fuzz-corpus/TARGET, and a finding to build/fuzz-findings/TARGET/, with a non-zero exit.
# A finding is fixed, then its input joins Tests/Fuzz/Corpus/TARGET as a regression-NAME file, which every test
# run replays. FUZZ_WORKERS=N runs N processes of one target (libFuzzer's -workers and -jobs), logs each in
# build/asan-clang/fuzz-logs/TARGET and prints their runs summed.
set -euo pipefail
cd "$(dirname "$0")/.."

Targets=(ContentAsset WidgetBlueprint ProjectFile ScenarioText ScenarioRun MediaFile Picture Utf8 HeaderTool)
if [ $# -lt 2 ]; then
	sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
	exit 2
fi
Target=$1
Seconds=$2
shift 2

Known=0
for Name in "${Targets[@]}" all; do
	if [ "$Name" = "$Target" ]; then
		Known=1
	fi
done
# A loop, not grep -q in a pipe: under pipefail the writer's broken pipe would fail the check at random.
if [ $Known -eq 0 ]; then
	echo "unknown fuzz target \"$Target\"; the targets are: ${Targets[*]} (or all)" >&2
	exit 2
fi
Build=build/asan-clang
if [ -z "${FUZZ_BUILT:-}" ]; then
	bash Tools/install-dependencies.sh
	cmake --preset fuzz >/dev/null
fi

if [ "$Target" = all ]; then
	cmake --build --preset fuzz -j"$(nproc)"
	Parallel=${FUZZ_PARALLEL:-$(nproc)}
	Failed=0
	printf '%s\n' "${Targets[@]}" |
		xargs -P "$Parallel" -I{} bash -c 'FUZZ_BUILT=1 bash "$0" {} "$1" > "$2/fuzz-{}.log" 2>&1 || { echo "fuzz {}: FINDING (see $2/fuzz-{}.log)"; exit 1; }; echo "fuzz {}: $(grep -o "Done [0-9]* runs in [0-9]* second(s)" "$2/fuzz-{}.log" | tail -1)"' \
			"$0" "$Seconds" "$Build" || Failed=1
	exit $Failed
fi

if [ -z "${FUZZ_BUILT:-}" ]; then
	cmake --build --preset fuzz --target "Fuzz$Target" -j"$(nproc)"
fi

Root=$(pwd)
Corpus=$Root/Tests/Fuzz/Corpus/$Target
# Today's copies of the project's own files the target starts from, made by the build (Tests/Fuzz/CMakeLists.txt).
Seeds=$Root/$Build/FuzzSeeds/$Target
Work=$Root/$Build/fuzz-corpus/$Target
Findings=$Root/$Build/fuzz-findings/$Target
mkdir -p "$Work" "$Findings"
Options=(-max_total_time="$Seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1
	-artifact_prefix="$Findings/")
if [ -f "Tests/Fuzz/Dictionaries/$Target.dict" ]; then
	Options+=(-dict="$Root/Tests/Fuzz/Dictionaries/$Target.dict")
fi
# Loaded objects live until the garbage collector takes them, which a short run never reaches: no leak report.
export ASAN_OPTIONS=detect_leaks=0:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=print_stacktrace=1:${UBSAN_OPTIONS:-}
# New inputs go to the first folder; the committed corpus and the seeds are only read.
if [ -z "${FUZZ_WORKERS:-}" ]; then
	exec "$Root/$Build/Binaries/Fuzz$Target" "${Options[@]}" "$@" "$Work" "$Corpus" "$Seeds"
fi

# Each worker logs to fuzz-JOB.log in the folder it starts in: one folder per target, so targets run side by side.
Logs=$Root/$Build/fuzz-logs/$Target
rm -rf "$Logs"
mkdir -p "$Logs"
Status=0
(cd "$Logs" && "$Root/$Build/Binaries/Fuzz$Target" "${Options[@]}" -workers="$FUZZ_WORKERS" -jobs="$FUZZ_WORKERS" \
	"$@" "$Work" "$Corpus" "$Seeds") || Status=$?
Runs=$(cat "$Logs"/fuzz-*.log | sed -n 's/^Done \([0-9]*\) runs.*/\1/p' | awk '{ Sum += $1 } END { print Sum + 0 }')
echo "fuzz $Target: $Runs runs in $FUZZ_WORKERS workers without a finding (logs in $Logs)"
if [ $Status -ne 0 ]; then
	echo "fuzz $Target: FINDING (see $Logs and $Findings)" >&2
fi
exit $Status
