#!/usr/bin/env bash
# scripts/start against a stand-in build: a window that only notes it was started, beside the
# real command-line tool.
set -euo pipefail
start=$1
cli=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/build/src/app" "$scratch/build/src/cli"
ln -s "$cli" "$scratch/build/src/cli/cercles-cli"
cat > "$scratch/build/src/app/cercles" <<STUB
#!/bin/sh
echo started > "$scratch/window-started"
STUB
chmod +x "$scratch/build/src/app/cercles"

fail() { echo "FAIL: $*"; exit 1; }
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

# No graphical session: the reason, then the command-line result, and success.
status=0
output=$(headless "$start" "$scratch/build" 2>&1) || status=$?
[ $status -eq 0 ] || fail "exit $status without a display: $output"
[ ! -e "$scratch/window-started" ] || fail "the window was started without a display"
grep -q "needs a graphical session" <<<"$output" || fail "no reason given: $output"
[ "$(tail -n 1 <<<"$output")" = "173 trous" ] || fail "no command-line result: $output"
grep -q "^Total= 173$" <<<"$output" || fail "no ring table: $output"

# Either kind of session starts the window.
for session in DISPLAY=:99 WAYLAND_DISPLAY=wayland-9; do
  rm -f "$scratch/window-started"
  headless env "$session" "$start" "$scratch/build" > /dev/null
  [ -e "$scratch/window-started" ] || fail "the window was not started with $session"
done
echo "scripts/start: the window with a session, the command-line result without"
