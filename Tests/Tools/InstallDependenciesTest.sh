#!/usr/bin/env bash
# Tools/install-dependencies.sh with COURSEREEL_NO_INSTALL=1, against a package database (a stand-in dpkg-query
# first on PATH) where one needed package is absent: it fails, naming it, and installs nothing.
# Usage: InstallDependenciesTest.sh <source dir> <work dir>
set -uo pipefail
Source=$1
Work=$2
rm -rf "$Work" && mkdir -p "$Work/bin"
cat >"$Work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
# Every package installed but ffmpeg.
[ "${@: -1}" = ffmpeg ] && exit 1
echo "install ok installed"
FAKE
chmod +x "$Work/bin/dpkg-query"
Message=$(PATH="$Work/bin:$PATH" COURSEREEL_NO_INSTALL=1 bash "$Source/Tools/install-dependencies.sh" 2>&1)
Status=$?
if [ "$Status" -eq 0 ] || ! grep -q "missing.*ffmpeg" <<<"$Message" || grep -q "Installing" <<<"$Message"; then
	echo "FAIL: exit $Status, said: $Message"
	exit 1
fi
echo "ok   fails naming ffmpeg: $Message"
