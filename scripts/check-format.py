#!/usr/bin/env python3
"""Checks that every C++ source and header the repository tracks is laid out as `.clang-format`
says, with clang-format 14 (Debian 12's). Prints the files that differ and how to mend them.

scripts/check-format.py [--fix]   (--fix rewrites the files in place)
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUFFIXES = (".cpp", ".h", ".hpp", ".cc")


def clang_format():
    for name in ("clang-format-14", "clang-format"):
        path = shutil.which(name)
        if path:
            return path
    return None


def tracked_sources():
    out = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], check=True, capture_output=True).stdout
    return [p for p in out.decode().split("\0") if p.endswith(SUFFIXES) and not p.startswith("fuzz/corpus/")]


def differs(tool, path):
    full = os.path.join(ROOT, path)
    with open(full, "rb") as f:
        before = f.read()
    after = subprocess.run([tool, "--style=file", "--assume-filename=" + full], input=before, capture_output=True,
                           check=True, cwd=ROOT).stdout
    return path if after != before else None


def main():
    tool = clang_format()
    if not tool:
        print("clang-format is not installed (scripts/deps.sh installs it)")
        return 1
    files = tracked_sources()
    if "--fix" in sys.argv[1:]:
        for i in range(0, len(files), 100):
            subprocess.run([tool, "-i", "--style=file"] + [os.path.join(ROOT, p) for p in files[i:i + 100]],
                           check=True, cwd=ROOT)
        return 0
    jobs = int(os.environ.get("TAMSORA_JOBS", os.cpu_count() or 2))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        bad = [p for p in pool.map(lambda p: differs(tool, p), files) if p]
    print(f"{len(files)} sources checked against .clang-format, {len(bad)} differ")
    for path in bad:
        print("  " + path)
    if bad:
        print("mend them with: scripts/check-format.py --fix")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
