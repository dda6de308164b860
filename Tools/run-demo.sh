#!/usr/bin/env bash
# Runs the demo project's tour in the host program, its snapshots written to build/development/Snapshots;
# extra arguments go to coursereel-host run (a scenario of the project, --quiet, --fps N, --out DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash Tools/install-dependencies.sh
cmake --preset development >/dev/null
cmake --build --preset development -j"$(nproc 2>/dev/null || echo 2)"
exec build/development/Binaries/coursereel-host run Examples/TutoriaDemo --out build/development/Snapshots "$@"
