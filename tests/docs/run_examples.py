#!/usr/bin/env python3
"""Plays every scenario file shown in the docs: each ```json block of docs/*.md that is a whole scenario
(an object with "scene" and "steps") is written to a file of its own and run with `shamble run`, which must
pass it. An example that no longer runs is a fault of the docs.

  run_examples.py --shamble PATH --content DIR DOC.md...
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

BLOCK = re.compile(r"^```json\n(.*?)^```$", re.S | re.M)


def scenarios(doc):
    with open(doc) as f:
        text = f.read()
    for match in BLOCK.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        try:
            value = json.loads(match.group(1))
        except ValueError:
            continue  # a fragment of a file (objects of a scene, an override), not a file of its own
        if isinstance(value, dict) and "scene" in value and "steps" in value:
            yield line, match.group(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--shamble", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("docs", nargs="+")
    args = parser.parse_args()
    ran, failed = 0, 0
    with tempfile.TemporaryDirectory() as work:
        for doc in args.docs:
            for line, text in scenarios(doc):
                ran += 1
                where = f"{os.path.basename(doc)}:{line}"
                path = os.path.join(work, f"{os.path.basename(doc)}-{line}.json")
                with open(path, "w") as f:
                    f.write(text)
                run = subprocess.run([args.shamble, "run", "--content", args.content, path],
                                     capture_output=True, text=True)
                if run.returncode != 0:
                    failed += 1
                    print(f"{where}: the example does not run (exit {run.returncode}):\n{run.stdout}{run.stderr}")
                else:
                    print(f"{where}: {run.stdout.strip().splitlines()[-1]}")
    if ran == 0:
        sys.exit("no scenario examples found in " + ", ".join(args.docs))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
