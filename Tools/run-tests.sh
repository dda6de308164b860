#!/usr/bin/env bash
# Everything on a fresh Debian machine: dependencies, both configurations built, every test run.
# Pass preset names to choose others (for instance "asan"). COURSEREEL_WARNINGS_AS_ERRORS=1 fails the build on any
# compiler warning (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."

bash Tools/install-dependencies.sh
bash Tools/check-format.sh

Presets=("$@")
if [ ${#Presets[@]} -eq 0 ]; then
	Presets=(development debuggame)
fi

# COURSEREEL_JOBS caps the build and test jobs (all cores the process may use, by default).
Jobs=${COURSEREEL_JOBS:-$(nproc 2>/dev/null || echo 2)}
for Preset in "${Presets[@]}"; do
	echo "=== ${Preset}: configure and build"
	cmake --preset "$Preset" -DCOURSEREEL_WARNINGS_AS_ERRORS="${COURSEREEL_WARNINGS_AS_ERRORS:-0}" >/dev/null
	cmake --build --preset "$Preset" -j"$Jobs"
	echo "=== ${Preset}: test"
	ctest --preset "$Preset" -j"$Jobs"
done
