#!/bin/bash
# What Orca says on the site, key by key: a check run by hand, never by the suite. Orca runs under
# Xvfb with no speech server and writes what it would say to its debug file; the keys are real X
# key events, so Orca sees them as a user's. Needs orca, at-spi2-core, xvfb, xdotool, chromium
# and firefox-esr, and the site built (./build.sh web).
#   web/tests/orca_by_hand.sh [DISPLAY]     (default :72; prints each phrase with its time)
set -eu
display=${1:-:72}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/orca-by-hand.XXXXXX)
mkdir -p "$work/home/.local/share/orca" "$work/run" && chmod 700 "$work/run"
# No speech server: Orca only logs what it would say, and never waits on audio.
printf 'import orca.settings\norca.settings.speechServerFactory = "none"\norca.settings.speechFactoryModules = []\n' \
    > "$work/home/.local/share/orca/orca-customizations.py"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp & xvfb=$!
node "$root/web/serve.mjs" "$root/build-web/site" 0 > "$work/serve.log" & server=$!
trap 'kill $server $xvfb 2>/dev/null' EXIT
until grep -q http "$work/serve.log"; do sleep 0.2; done
base=$(grep -o 'http://[^ ]*' "$work/serve.log")

# One browser on one page: Orca first (started after the browser, it hung at launch here), the
# address typed slowly (a fast burst floods Orca's queue, which then drops the page's first
# announcement), then the keys, each given time to be said.
session() {
    local browser=$1 page=$2 keys=$3 out=$work/$1-$2
    # shellcheck disable=SC2016 # the inner script's own variables
    DISPLAY=$display HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config \
    GNOME_ACCESSIBILITY=1 GTK_MODULES=gail:atk-bridge dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
        sleep 1
        orca --debug-file="$0.orca" & orca=$!
        sleep 4
        profile=$(mktemp -d "$0.profile.XXXX")
        if [ "$1" = chromium ]; then
            chromium $( [ "$(id -u)" -eq 0 ] && echo --no-sandbox ) --force-renderer-accessibility --user-data-dir="$profile" --no-first-run \
                --disable-sync --disable-background-networking --window-size=1200,900 about:blank & b=$!
        else
            firefox-esr --no-remote --new-instance --profile "$profile" -width 1200 -height 900 about:blank & b=$!
        fi
        sleep 8
        xdotool key ctrl+l; sleep 1; xdotool type --delay 120 "$2"; sleep 3; xdotool key Return; sleep 8
        for key in $3; do xdotool key "$key"; sleep 7; done
        kill $orca $b; sleep 1; kill $bus
    ' "$out" "$browser" "$base$page.html" "$keys" > "$out.log" 2>&1
    echo "== $page in $browser"
    python3 - "$out.orca" <<'PY'
import re, sys
# Each phrase is an entry of its own, from its time to the next entry's, over lines if need be.
entries = re.split(r'^(?=\d\d:\d\d:\d\d\.\d+ - )', open(sys.argv[1], errors='replace').read(), flags=re.M)
# An entry ends in the voice it was said in, if any: "{...}".
phrases = [(e[:8], re.sub(r'\s*\{[^{}]*\}\s*$', '', e.rstrip())) for e in entries if e[15:].startswith(' - SPEECH OUTPUT: ')]
said = [(at, e[e.index("'") + 1:e.rindex("'")]) for at, e in phrases]
# From the Return that opened the page.
start = next((i + 1 for i, (_, s) in enumerate(said) if s == 'return '), 0)
for at, phrase in said[start:]:
    print(at, re.sub(r'\n\s*', ' | ', phrase))
PY
}

for browser in chromium firefox; do
    session $browser kestrin 'y space space 1 2 3 Escape n'
    session $browser brelmont 'n c space b'
done
