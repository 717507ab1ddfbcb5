#!/usr/bin/env bash
# record_test.sh SHAMBLE XVFB_RUN: a session in the window driven by a script is recorded, then played
# back headless and in the window (both must pass), and a copy edited so that the finger lifts 20 frames
# earlier must fail, naming the first expectation that differs.
set -euo pipefail
shamble="$1" xvfb="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "record test: $*" >&2; exit 1; }
# The window's own process loads the system's GL and sound libraries; a sanitizer build would count what
# they keep at load time as leaked.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
window() { "$xvfb" -a -s "-screen 0 1280x720x24" "$shamble" play --mute --data-dir "$work/data-$1" "${@:2}"; }

# Counted frames, each 1/60 s long, so that a loaded machine records the same session as a quiet one.
window live --frames 226 --script "$here/drive.json" --record "$work/session.json" >"$work/live.log" 2>&1 ||
  { cat "$work/live.log"; fail "the recorded session did not run"; }
grep -q "recorded [0-9]* frames" "$work/live.log" || { cat "$work/live.log"; fail "no recording was written"; }
grep -q '"frameTimes"' "$work/session.json" || fail "the recording has no frames"
grep -q '"keyDown":"q"' "$work/session.json" || fail "the recording lacks the key press"

"$shamble" run "$work/session.json" >"$work/replay.log" 2>&1 || { cat "$work/replay.log"; fail "the headless replay failed"; }
grep -qE '^[1-9][0-9]* passed, 0 failed$' "$work/replay.log" || { cat "$work/replay.log"; fail "the headless replay checked nothing"; }

window replay --script "$work/session.json" >"$work/window.log" 2>&1 || { cat "$work/window.log"; fail "the replay in the window failed"; }
grep -qE '^[1-9][0-9]* passed, 0 failed$' "$work/window.log" || { cat "$work/window.log"; fail "the window replay checked nothing"; }

# Lift the walking finger 20 frames earlier: the player stops short, and the replay says where.
python3 - "$work/session.json" "$work/early.json" <<'PY'
import json, sys
lines = open(sys.argv[1]).read().split("\n")
for i, line in enumerate(lines):
    if '"touch":"up","finger":1' in line:
        before = json.loads(lines[i - 1].rstrip(","))
        frames = before["frameTimes"]
        lines[i - 1] = "    " + json.dumps({"frameTimes": frames[:-20]}, separators=(",", ":")) + ","
        lines.insert(i + 1, "    " + json.dumps({"frameTimes": frames[-20:]}, separators=(",", ":")) + ",")
        break
else:
    sys.exit("no finger lifted in the recording")
open(sys.argv[2], "w").write("\n".join(lines))
PY
if "$shamble" run "$work/early.json" >"$work/early.log" 2>&1; then fail "the edited recording passed"; fi
grep -q 'tag:Player.position: expected near' "$work/early.log" || { cat "$work/early.log"; fail "the edited recording did not name the player's place"; }
echo "record test: recorded $(grep -o 'recorded [0-9]* frames' "$work/live.log"), replayed headless and in the window; an edit fails"
