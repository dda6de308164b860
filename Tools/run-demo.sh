#!/usr/bin/env bash
# Runs the demo project's tour in the host program.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f Host/CMakeLists.txt ]; then
	echo "The demo runs in the host program, which is not written yet: there is no demo to run so far."
	echo "Run the tests instead: make test"
	exit 1
fi
bash Tools/install-dependencies.sh
cmake --preset development >/dev/null
cmake --build --preset development -j"$(nproc 2>/dev/null || echo 2)"
exec build/development/Binaries/coursereel-host run Examples/TutoriaDemo "$@"
