#!/usr/bin/env python3
"""A scenario run takes its scratch data folder away however it ends: stopped by Ctrl-C, SIGTERM or a
hang-up in the middle of a file, or with its reader gone (`shamble run --trace F | head -2`). Each case
runs with a temporary folder of its own (TMPDIR), which must be empty afterwards, and must end as that
signal ends a program.

  scratch_cleanup.py --shamble PATH --content DIR
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

# Long enough that the signal always comes in the middle of it.
LONG = '{"scene": "Level1", "settings": {"shoot_tutorial": 1}, "steps": [{"seconds": 100000}]}'


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--shamble", required=True)
    parser.add_argument("--content", required=True)
    args = parser.parse_args()
    faults = []
    with tempfile.TemporaryDirectory() as work:
        scenario = os.path.join(work, "long.json")
        with open(scenario, "w") as f:
            f.write(LONG)
        for name, sig in (("SIGINT", signal.SIGINT), ("SIGTERM", signal.SIGTERM), ("SIGHUP", signal.SIGHUP),
                          ("closed pipe", signal.SIGPIPE)):
            tmp = os.path.join(work, name.replace(" ", "-"))
            os.mkdir(tmp)
            env = dict(os.environ, TMPDIR=tmp)
            command = [args.shamble, "run", "--content", args.content]
            command += ["--trace", scenario] if sig == signal.SIGPIPE else [scenario]
            # Python leaves SIGPIPE ignored in what it starts unless told otherwise; a shell does not.
            run = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                   preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL))
            deadline = time.monotonic() + 60
            if sig == signal.SIGPIPE:
                run.stdout.readline()
                run.stdout.readline()
                run.stdout.close()  # what `head -2` does once it has its two lines
            else:
                while not os.listdir(tmp) and time.monotonic() < deadline:
                    time.sleep(0.02)
                time.sleep(0.3)  # well into the run
                run.send_signal(sig)
            try:
                status = run.wait(timeout=60)
            except subprocess.TimeoutExpired:
                run.kill()
                faults.append(f"{name}: the run did not end")
                continue
            if status != -sig:
                faults.append(f"{name}: the run ended with {status}, not as {signal.Signals(sig).name} ends it")
            left = os.listdir(tmp)
            if left:
                faults.append(f"{name}: left {', '.join(left)} behind")
            print(f"{name}: ended with {status}, left {len(left)} folders")
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
