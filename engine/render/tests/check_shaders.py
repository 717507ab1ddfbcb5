#!/usr/bin/env python3
"""Compiles every shader source of shaders.cpp after each target's prelude (GLSL 3.30 core for the desktop,
GLSL ES 3.00 for WebGL2) with glslangValidator, so that a source one target refuses fails here rather than
on a player's screen. Prints one line a failure and the count; exit 1 on any failure.

    check_shaders.py SHADERS.CPP [GLSLANG_VALIDATOR]
"""
import os
import re
import subprocess
import sys
import tempfile


def main():
    path = sys.argv[1]
    validator = sys.argv[2] if len(sys.argv) > 2 else "glslangValidator"
    text = open(path, encoding="utf-8").read()
    # The preludes: the web build's first, then the desktop's (the #if and #else branches).
    preludes = re.findall(r'kPrelude = "((?:[^"\\]|\\.)*)";', text)
    sources = re.findall(r'const char\* const (k\w+?(Vertex|Fragment)) = R"\((.*?)\)";', text, re.S)
    frame = re.search(r'kFrameBlock = R"\((.*?)\)";', text, re.S)
    if len(preludes) != 2 or not sources or not frame:
        print(f"{path}: expected two preludes, the frame block and some sources, found {len(preludes)}, "
              f"{'one' if frame else 'none'} and {len(sources)}")
        return 1
    # The mesh sources as litSource makes their plainest variant: the defines, then the frame block.
    # Every variant is compiled by the renderer's own test (EveryProgramIsGlslEs300Too).
    lit_head = "#define LIGHTS 0\n#define SPOTS 0\n#define TEXTURE 0\n#define FOG_VERTEX 1\n#define SHADOW 0\n"
    lit_head += frame.group(1)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for target, prelude in zip(("web", "desktop"), preludes):
            prelude = prelude.encode().decode("unicode_escape")
            for name, stage, source in sources:
                file = os.path.join(folder, f"{name}.{'vert' if stage == 'Vertex' else 'frag'}")
                with open(file, "w", encoding="utf-8") as out:
                    out.write(prelude + (lit_head if name.startswith("kLit") else "") + source)
                run = subprocess.run([validator, file], capture_output=True, text=True)
                if run.returncode != 0:
                    failures += 1
                    errors = [l for l in run.stdout.splitlines() if "ERROR" in l]
                    print(f"{name} ({target}): " + " | ".join(errors[:5]))
    print(f"{2 * len(sources) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
