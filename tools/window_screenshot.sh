#!/usr/bin/env bash
# Starts the window on a virtual X server, reports how long it took to appear
# and saves a picture of it.
#   tools/window_screenshot.sh [PROGRAM] [PICTURE]
set -euo pipefail

program=${1:-build/quorvane}
picture=${2:-docs/window.png}

if [ -z "${QUORVANE_IN_XVFB:-}" ]; then
    QUORVANE_IN_XVFB=1 exec xvfb-run --auto-servernum --server-args="-screen 0 800x600x24 -nolisten tcp" \
        "$0" "$program" "$picture"
fi

milliseconds() { echo $(( $(date +%s%N) / 1000000 )); }

started=$(milliseconds)
"$program" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true' EXIT

# A window counts as shown once the server reports it viewable.
until xwininfo -name Quorvane 2>/dev/null | grep -q 'Map State: IsViewable'; do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "$program ended before its window appeared" >&2
        exit 1
    fi
    sleep 0.005
done
shown=$(milliseconds)
echo "window shown $((shown - started)) ms after launch"

# Give the first frame time to be painted before the picture is taken.
sleep 0.5
window_id=$(xdotool search --name '^Quorvane$' | head -n 1)
mkdir -p "$(dirname "$picture")"
import -window "$window_id" "$picture"
echo "picture of the window in $picture"
