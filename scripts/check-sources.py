#!/usr/bin/env python3
"""Compiles every source of the tree alone, syntax only, with clang 16 and the build's warnings
(-Wall -Wextra -Wpedantic) as errors.

A unity build compiles up to 32 sources in one unit, so a source that leans on an include of its
neighbour, or a header that is not self-contained, builds there and nowhere else; clang also warns
where g++ does not. This pass configures a build without batches (the tests, fuzz targets and
benchmarks included), compiles only its precompiled headers and runs each source's own command
with -fsyntax-only. Generated sources (Qt's moc output) are left out.

Each source sees the headers the build precompiles for its kind of target (cmake/Tamsora.cmake:
the standard headers, with GoogleTest's in test programs and the common Qt headers in the Qt
code), as it does in every build with precompiled headers, whatever its batch; parsing those
headers again for each source took half the time. A source that uses one of them without
including it is therefore not caught here; it fails only where they are not precompiled
(-DTAMSORA_PCH=OFF, and the Qt-free libraries of g++'s optimised builds, which CI's optimised
build compiles so for the numerical libraries).

scripts/check-sources.py [build folder]   (default build/check-sources)
TAMSORA_JOBS: compiles at once (default: the processors this process may use); TAMSORA_JOBS_FILE:
a file whose number, when it holds one, lowers that while the pass runs (scripts/test raises it
once its other work is done).
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def configure(build):
    env = dict(os.environ, CC="clang-16", CXX="clang++-16")
    subprocess.run(
        ["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
         "-DTAMSORA_UNITY=OFF", "-DTAMSORA_PCH=ON", "-DTAMSORA_FUZZ=ON", "-DTAMSORA_BENCH=ON",
         "-DTAMSORA_WERROR=ON",
         "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"],
        check=True, env=env, stdout=subprocess.DEVNULL)


def compiler_command(entry):
    """The entry's command without the compiler launcher (ccache)."""
    words = shlex.split(entry["command"])
    while words and not os.path.basename(words[0]).startswith("clang"):
        words.pop(0)
    return words


class Gate:
    """Lets at most `jobs` compiles run at once, or the number the file TAMSORA_JOBS_FILE holds
    when it names one (re-read as compiles end, so that another process can hand this pass more
    processors once its own work is done)."""

    def __init__(self, jobs):
        self.jobs = jobs
        self.path = os.environ.get("TAMSORA_JOBS_FILE", "")
        self.active = 0
        self.condition = threading.Condition()

    def allowed(self):
        if self.path:
            try:
                with open(self.path, encoding="utf-8") as f:
                    return max(1, min(self.jobs, int(f.read().strip())))
            except (OSError, ValueError):
                pass
        return self.jobs

    def __enter__(self):
        with self.condition:
            while self.active >= self.allowed():
                self.condition.wait(1.0)
            self.active += 1

    def __exit__(self, *exc):
        with self.condition:
            self.active -= 1
            self.condition.notify_all()


def precompile(entries, jobs):
    """Compiles the precompiled headers (their commands are among the entries) and nothing else:
    the build's own rule for them waits for the libraries a Qt target links."""
    headers = [e for e in entries if e["file"].endswith("cmake_pch.hxx.cxx")]

    gate = Gate(jobs)

    def run(entry):
        with gate:
            return subprocess.run(compiler_command(entry), cwd=entry["directory"], capture_output=True, text=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for entry, result in zip(headers, pool.map(run, headers)):
            if result.returncode != 0:
                sys.stderr.write(result.stderr)
                raise SystemExit(f"the precompiled header {entry['file']} does not compile")


def syntax_command(entry):
    words = compiler_command(entry)
    # Drop the object output.
    out = []
    skip = False
    for w in words:
        if skip:
            skip = False
            continue
        if w == "-o":
            skip = True
            continue
        out.append(w)
    return out + ["-fsyntax-only", "-Werror"]


def check(entry, gate):
    command = syntax_command(entry)
    with gate:
        result = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr


def main():
    build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "check-sources")
    configure(build)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    by_file = {}
    for e in entries:
        path = os.path.realpath(e["file"])
        if path.startswith(os.path.realpath(build) + os.sep):
            continue  # generated
        # A fuzz target is compiled for the replay program and for libFuzzer programs: the
        # command that reads a precompiled header stands for it.
        if path not in by_file or ("-include-pch" in e["command"] and "-include-pch" not in by_file[path]["command"]):
            by_file[path] = e
    # The processors this process may use (under taskset fewer than the machine has).
    jobs = int(os.environ.get("TAMSORA_JOBS", len(os.sched_getaffinity(0)) or 2))
    precompile(entries, jobs)
    failed = []
    gate = Gate(jobs)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for path, status, errors in pool.map(lambda entry: check(entry, gate), by_file.values()):
            if status != 0:
                failed.append(path)
                sys.stderr.write(errors)
    print(f"{len(by_file)} sources compiled alone with clang 16, {len(failed)} failed")
    for path in failed:
        print("  " + os.path.relpath(path, ROOT))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
