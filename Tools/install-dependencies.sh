#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing, in one line of output
# (the package manager's own goes to build/install-dependencies.log, shown when it fails). Uses sudo when not run as
# root. COURSEREEL_NO_INSTALL=1 installs nothing: it fails, naming what is missing, when a package is absent.
set -euo pipefail
cd "$(dirname "$0")/.."

Packages=(
	cmake g++ ninja-build pkg-config
	libgtest-dev libgmock-dev libbenchmark-dev
	libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev ffmpeg
	nlohmann-json3-dev libcli11-dev
	libfreetype-dev fonts-dejavu-core libsdl2-dev xvfb xdotool x11-apps
	clang-14 libclang-rt-14-dev llvm-14 clang-format-14 git
)

Missing=()
for Package in "${Packages[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$Package" 2>/dev/null | grep -q "install ok installed"; then
		Missing+=("$Package")
	fi
done

if [ ${#Missing[@]} -eq 0 ]; then
	exit 0
fi

if [ "${COURSEREEL_NO_INSTALL:-0}" = 1 ]; then
	echo "COURSEREEL_NO_INSTALL=1: these needed packages are missing, and are not installed: ${Missing[*]}" >&2
	exit 1
fi

mkdir -p build
Log=build/install-dependencies.log
echo "Installing ${Missing[*]} (apt-get; its output goes to $Log)"
Sudo=()
if [ "$(id -u)" -ne 0 ]; then
	Sudo=(sudo)
fi
if ! { "${Sudo[@]}" apt-get update -qq &&
	DEBIAN_FRONTEND=noninteractive "${Sudo[@]}" apt-get install -y -qq --no-install-recommends "${Missing[@]}"; } >"$Log" 2>&1; then
	echo "Installing ${Missing[*]} failed; the end of $Log:" >&2
	tail -n 30 "$Log" >&2
	exit 1
fi
