#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree is not as clang-format-14 and .clang-format would write it.
# The fuzz corpus is kept byte for byte (Tests/Fuzz/Corpus has formatting off). Fix with `clang-format -i FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
Format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$Format" ]; then
	echo "check-format: clang-format-14 is not installed (Tools/install-dependencies.sh installs it)" >&2
	exit 1
fi
# Each file that clang-format would change gives "FILE:LINE:COL: error: code should be clang-formatted".
Unformatted=$(git ls-files -z '*.cpp' '*.h' ':!:Tests/Fuzz/Corpus/**' |
	xargs -0 -P "$(nproc 2>/dev/null || echo 2)" -n 25 "$Format" --dry-run --Werror 2>&1 |
	sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u || true)
if [ -n "$Unformatted" ]; then
	echo "check-format: not formatted (run clang-format -i on them):" $Unformatted >&2
	exit 1
fi
