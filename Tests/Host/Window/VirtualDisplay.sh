# Sourced by the window tests: a fresh WORK folder, cleanup of the host and the display on exit, and a
# virtual X display of their own. Expects $Work set; each test sets $HostPid when it starts the host.

# Exit 77 (skipped) when Xvfb is missing; fail when another tool the test drives is missing.
RequireVirtualDisplay() {
	if ! command -v Xvfb >/dev/null; then
		echo "Xvfb is not installed: skipped (Tools/install-dependencies.sh installs it)"
		exit 77
	fi
	local Tool
	for Tool in "$@"; do
		if ! command -v "$Tool" >/dev/null; then
			echo "FAIL: $Tool is not installed (Tools/install-dependencies.sh installs it)"
			exit 1
		fi
	done
}

PrepareWork() {
	rm -rf "$Work"
	mkdir -p "$Work"
	XvfbPid=""
	HostPid=""
	trap Cleanup EXIT
}

Cleanup() {
	[ -n "$HostPid" ] && kill "$HostPid" 2>/dev/null || true
	[ -n "$XvfbPid" ] && kill "$XvfbPid" 2>/dev/null || true
}

Fail() {
	echo "FAIL: $*"
	echo "--- the host's trace:"
	cat "$Work/play.log" 2>/dev/null || true
	exit 1
}

# A display of its own: Xvfb writes its number to fd 3 once it takes connections.
StartVirtualDisplay() {
	Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$Work/display" 2>"$Work/xvfb.log" &
	XvfbPid=$!
	for _ in $(seq 100); do
		[ -s "$Work/display" ] && break
		sleep 0.1
	done
	[ -s "$Work/display" ] || Fail "Xvfb did not start: $(cat "$Work/xvfb.log")"
	export DISPLAY=":$(head -n1 "$Work/display")"
}
