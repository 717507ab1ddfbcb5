#!/usr/bin/env bash
# record_test.sh SHAMBLE XVFB_RUN: a session in the window driven by a script is recorded, then played
# back headless and in the window (both must pass), and a copy edited so that the finger lifts 20 frames
# earlier must fail, naming the first expectation that differs. A second session starts from a written
# save and walks into a wave: its recording must keep the seed and the save that replay it.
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
# A session from a written save, with a seed of its own, that walks into a wave: the recording keeps the
# seed, the settings and the save it started from, and its replay puts the wave's enemies where the
# window's random spawn points put them, which another seed does not.
window wave --frames 133 --script "$here/wave.json" --record "$work/wave.json" >"$work/wave.log" 2>&1 ||
  { cat "$work/wave.log"; fail "the wave session did not run"; }
python3 - "$shamble" "$here/wave.json" "$work" <<'PY' || fail "the wave session's recording does not replay it"
import json, re, subprocess, sys
shamble, script, work = sys.argv[1], json.load(open(sys.argv[2])), sys.argv[3]
recording = json.load(open(work + "/wave.json"))
for key in ("scene", "seed", "settings", "save"):
    if recording.get(key) != script[key]:
        sys.exit(f"the recording's {key} is {json.dumps(recording.get(key))}, not the session's {json.dumps(script[key])}")

def placed(text):
    found = re.findall(r"All\(Zombi2AI\)\.position = (.*)", text)
    return found[-1] if found else None

# The window ran one frame past its script's last step to check it: the print goes before that frame.
steps = recording["steps"]
last = max(i for i, step in enumerate(steps) if "frameTimes" in step)
frames = steps[last]["frameTimes"]
printed = steps[:last] + [{"frameTimes": frames[:-1]}] if len(frames) > 1 else steps[:last]
printed += [{"print": "All(Zombi2AI).position"}, {"frameTimes": frames[-1:]}] + steps[last + 1:]

def replay(seed):
    copy = dict(recording, seed=seed, steps=printed)
    with open(work + "/wave-replay.json", "w") as f:
        json.dump(copy, f)
    run = subprocess.run([shamble, "run", work + "/wave-replay.json"], capture_output=True, text=True)
    return run, placed(run.stdout)

live = placed(open(work + "/wave.log").read())
if not live:
    sys.exit("the window session printed no enemies")
run, again = replay(recording["seed"])
if run.returncode != 0 or not re.search(r"^[1-9][0-9]* passed, 0 failed$", run.stdout, re.M):
    sys.exit("the replay failed:\n" + run.stdout + run.stderr)
if again != live:
    sys.exit(f"the replay put the wave at {again}, the window at {live}")
if replay(recording["seed"] + 1)[1] == live:
    sys.exit("another seed puts the wave in the same places: the session never met the random generator")
PY

echo "record test: $(grep -o 'recorded [0-9]* frames' "$work/live.log"), replayed headless and in the window; an edit fails; a session from a save into a wave replays as it went"
