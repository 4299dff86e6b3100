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


def batch_differs(tool, paths):
    """The files of `paths` that differ. One clang-format lists the replacements of them all: a
    file it would not touch is laid out as it should be; any other file, and every file of a
    batch whose answer cannot be read, is formatted alone and compared."""
    run = subprocess.run([tool, "--style=file", "--output-replacements-xml"] + [os.path.join(ROOT, p) for p in paths],
                         capture_output=True, cwd=ROOT)
    answers = run.stdout.decode("utf-8", "replace").split("<?xml ")[1:]
    if run.returncode != 0 or len(answers) != len(paths):
        suspects = paths
    else:
        suspects = [p for p, a in zip(paths, answers) if "<replacement " in a or "incomplete_format='false'" not in a]
    return [p for p in suspects if differs(tool, p)]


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
    # A few batches per job: the start of clang-format costs as much as formatting a file.
    size = max(1, -(-len(files) // (4 * jobs)))
    batches = [files[i:i + size] for i in range(0, len(files), size)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        bad = [p for found in pool.map(lambda b: batch_differs(tool, b), batches) for p in found]
    print(f"{len(files)} sources checked against .clang-format, {len(bad)} differ")
    for path in bad:
        print("  " + path)
    if bad:
        print("mend them with: scripts/check-format.py --fix")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
