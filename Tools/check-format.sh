#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree is not as clang-format-14 and .clang-format would write it.
# Fails as well when clang-format itself fails (a .clang-format it cannot read, a file it cannot open): any message of
# its that is not a formatting report. The fuzz corpus is kept byte for byte (Tests/Fuzz/Corpus has formatting off).
# Fix with `clang-format -i FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
Format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$Format" ]; then
	echo "check-format: clang-format-14 is not installed (Tools/install-dependencies.sh installs it)" >&2
	exit 1
fi

# The style first: a .clang-format clang-format cannot read would otherwise fail every file alike.
if ! StyleErrors=$("$Format" --style=file --assume-filename=Check.cpp --dump-config 2>&1 >/dev/null); then
	echo "check-format: clang-format cannot use .clang-format:" >&2
	echo "$StyleErrors" >&2
	exit 1
fi

Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
git ls-files -z '*.cpp' '*.h' ':!:Tests/Fuzz/Corpus/**' >"$Work/files"
# Each run of 25 files writes its messages to a file of its own, so that no two runs' messages interleave.
export Format Work
XargsStatus=0
xargs -0 -n 25 -P "$(nproc 2>/dev/null || echo 2)" bash -c \
	'Messages=$(mktemp "$Work/run.XXXXXX"); echo "$@" >"$Messages.files"
	"$Format" --dry-run --Werror "$@" 2>"$Messages" || echo "$?" >"$Messages.status"' \
	check-format <"$Work/files" || XargsStatus=$?
if [ "$XargsStatus" -ne 0 ]; then
	echo "check-format: running clang-format failed (xargs exit $XargsStatus)" >&2
	exit 1
fi

# A formatting report is "FILE:LINE:COL: error: code should be clang-formatted ..." and then the line of code and a
# caret line; everything else clang-format says is a failure of its own.
Unformatted=()
Failures=()
for Messages in "$Work"/run.*; do
	[[ "$Messages" == *.status || "$Messages" == *.files ]] && continue
	Context=0
	RunFailures=()
	while IFS= read -r Line; do
		if [ "$Context" -gt 0 ]; then
			Context=$((Context - 1))
		elif [[ "$Line" =~ ^([^:]+):[0-9]+:[0-9]+:\ error:\ code\ should\ be\ clang-formatted ]]; then
			Unformatted+=("${BASH_REMATCH[1]}")
			Context=2
		else
			RunFailures+=("$Line")
		fi
	done <"$Messages"
	# clang-format's own errors do not always name the file.
	if [ ${#RunFailures[@]} -gt 0 ]; then
		Failures+=("on one of $(cat "$Messages.files"):" "${RunFailures[@]}")
	fi
done
if [ ${#Failures[@]} -gt 0 ]; then
	echo "check-format: clang-format failed:" >&2
	printf '  %s\n' "${Failures[@]}" >&2
	exit 1
fi
if [ ${#Unformatted[@]} -gt 0 ]; then
	echo "check-format: not formatted (run clang-format -i on them):" $(printf '%s\n' "${Unformatted[@]}" | sort -u) >&2
	exit 1
fi
if compgen -G "$Work/run.*.status" >/dev/null; then
	echo "check-format: clang-format exited with an error but reported nothing (exit" $(cat "$Work"/run.*.status)")" >&2
	exit 1
fi
