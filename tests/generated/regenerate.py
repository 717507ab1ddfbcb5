#!/usr/bin/env python3
"""Makes a set of the repository's generated files again, in a temporary folder, and compares them byte
for byte with the committed ones: a hand edit to a generated file, or a generator changed without its
output being made again, fails here and names the file.

  regenerate.py SET [--shamble PATH]

SET is one of the table below. A set that owns its files (every sound, every picture) also fails when a
committed file is one its generators no longer make. The Blender-made models are not among them: Blender
is not needed to build or test (model_rules.py checks the committed ones instead), nor are the chapter
pictures, which the game draws from its streets.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Set: the generators that make it (run with --out) and the files it owns (glob patterns).
SETS = {
    "sounds-and-pictures": (["make_assets.py", "make_textures.py"], ["content/sounds/*.ogg", "content/sounds/*.wav", "content/pictures/*.png"]),
    "icons": (["make_icons.py"], ["app/desktop/icons/*.png"]),
    "levels": (["make_levels.py"], []),
}
# Files under a set's patterns that another way makes: the chapter pictures are the game's own pictures
# of the streets (tools/make_chapter_pictures.sh), made again when a street's look changes.
MADE_ELSEWHERE = {"content/pictures/Chapter%d.png" % k for k in range(1, 6)}


def files_under(folder):
    for parent, _, names in os.walk(folder):
        for name in names:
            yield os.path.relpath(os.path.join(parent, name), folder)


def compare(out, owned):
    """The problems of the files made under `out` against the repository's: one line each."""
    problems = []
    made = sorted(files_under(out))
    for rel in made:
        committed = os.path.join(REPO, rel)
        if not os.path.exists(committed):
            problems.append(f"{rel}: made, but not in the repository")
        elif open(committed, "rb").read() != open(os.path.join(out, rel), "rb").read():
            problems.append(f"{rel}: differs from what its generator makes")
    for pattern in owned:
        for committed in sorted(glob.glob(os.path.join(REPO, pattern))):
            rel = os.path.relpath(committed, REPO)
            if rel not in made and rel not in MADE_ELSEWHERE:
                problems.append(f"{rel}: in the repository, but no generator makes it")
    return problems


def regenerate(name, out):
    generators, owned = SETS[name]
    for generator in generators:
        subprocess.run([sys.executable, os.path.join(REPO, "tools", generator), "--out", out], check=True,
                       stdout=subprocess.DEVNULL)
    return compare(out, owned)


def bake(shamble, out):
    """The navigation meshes: `shamble bake` on a copy of the content without its stored meshes."""
    content = os.path.join(out, "work", "content")
    shutil.copytree(os.path.join(REPO, "content"), content,
                    ignore=lambda folder, names: [n for n in names if n.endswith(".navmesh")])
    subprocess.run([shamble, "bake", "--content", content], check=True, stdout=subprocess.DEVNULL)
    made = os.path.join(out, "made")
    for mesh in glob.glob(os.path.join(content, "scenes", "*.navmesh")):
        os.makedirs(os.path.join(made, "content", "scenes"), exist_ok=True)
        shutil.copy(mesh, os.path.join(made, "content", "scenes"))
    return compare(made, ["content/scenes/*.navmesh"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("set", choices=[*SETS, "navmeshes"])
    parser.add_argument("--shamble", help="the game's executable (for the navigation meshes)")
    args = parser.parse_args()
    if args.set == "navmeshes" and not args.shamble:
        parser.error("the navigation meshes need --shamble")
    with tempfile.TemporaryDirectory(prefix="shamble-regenerate-") as out:
        problems = bake(args.shamble, out) if args.set == "navmeshes" else regenerate(args.set, out)
    for line in problems:
        print(line)
    if problems:
        how = "shamble bake" if args.set == "navmeshes" else "the generators in tools/"
        print(f"{len(problems)} generated file(s) not as made: run {how} and commit what they write, "
              "or change the generator rather than its output", file=sys.stderr)
        return 1
    print(f"{args.set}: every file as its generator makes it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
