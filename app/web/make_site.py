#!/usr/bin/env python3
"""Lays out the web site beside the built program (shamble.js, shamble.wasm, shamble.data): the page's
files, the icons, and the service worker with the list of every file of the site and a cache name made
from their contents, so that each build has its own offline cache.

    make_site.py PAGE_FOLDER ICON_FOLDER SITE_FOLDER
"""
import hashlib
import json
import shutil
import sys
from pathlib import Path

ICONS = ("shamble-128.png", "shamble-256.png", "shamble-512.png")
PROGRAM = ("shamble.js", "shamble.wasm", "shamble.data")


def main():
    page, icons, site = (Path(a) for a in sys.argv[1:4])
    for name in PROGRAM:
        if not (site / name).is_file():
            sys.exit(f"make_site.py: {site / name} is missing: build the web host first")
    for source in sorted(page.iterdir()):
        if source.is_file() and source.suffix != ".in":
            shutil.copyfile(source, site / source.name)
    (site / "icons").mkdir(exist_ok=True)
    for name in ICONS:
        shutil.copyfile(icons / name, site / "icons" / name)

    files = sorted(
        [p.name for p in page.iterdir() if p.is_file() and p.suffix != ".in"]
        + list(PROGRAM)
        + [f"icons/{name}" for name in ICONS]
    )
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    cache = "shamble-" + digest.hexdigest()[:16]
    worker = (page / "sw.js.in").read_text(encoding="utf-8")
    worker = worker.replace("@CACHE@", cache).replace("@FILES@", json.dumps(files))
    temporary = site / "sw.js.tmp"
    temporary.write_text(worker, encoding="utf-8")
    temporary.replace(site / "sw.js")
    print(f"site: {len(files) + 1} files in {site}, offline cache {cache}")


if __name__ == "__main__":
    main()
