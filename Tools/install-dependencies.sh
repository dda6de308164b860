#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# Uses sudo when not run as root.
set -euo pipefail

Packages=(
	cmake g++ ninja-build pkg-config
	libgtest-dev libgmock-dev libbenchmark-dev
	libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev ffmpeg
	nlohmann-json3-dev libcli11-dev
	libfreetype-dev fonts-dejavu-core libsdl2-dev xvfb xdotool x11-apps
	clang-14 libclang-rt-14-dev llvm-14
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

echo "Installing: ${Missing[*]}"
Sudo=()
if [ "$(id -u)" -ne 0 ]; then
	Sudo=(sudo)
fi
"${Sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${Sudo[@]}" apt-get install -y -qq --no-install-recommends "${Missing[@]}"
