#!/usr/bin/env python3
"""What a phone downloads on its first visit to the web build: every file of the site, as a static server
sends it (gzip at its best level; pictures as they are), one line a file and the total, against the goal.

    web_size.py SITE_FOLDER
"""
import gzip
import sys
from pathlib import Path

GOAL_MB = 8.0
STORED_AS_IS = {".png"}  # already compressed


def main():
    site = Path(sys.argv[1])
    rows = []
    for file in sorted(p for p in site.rglob("*") if p.is_file()):
        raw = file.read_bytes()
        sent = len(raw) if file.suffix in STORED_AS_IS else len(gzip.compress(raw, 9, mtime=0))
        rows.append((str(file.relative_to(site)), len(raw), sent))
    total = sum(r[2] for r in rows)
    for name, raw, sent in sorted(rows, key=lambda r: -r[2])[:6]:
        print(f"web size: {name:24} {raw / 1e6:7.2f} MB, {sent / 1e6:6.2f} MB sent")
    print(f"web size: the first visit fetches {len(rows)} files, {total / 1e6:.2f} MB compressed "
          f"(goal {GOAL_MB:.0f} MB{'' if total <= GOAL_MB * 1e6 else ': OVER'})")


if __name__ == "__main__":
    main()
