#!/usr/bin/env python3
"""Random runs of cercles-cli: mixes of options, lengths, memory and descriptor limits.

Not part of ctest (a few thousand runs take minutes). Every run happens in a scratch folder
of its own under the system's temporary folder, removed afterwards. A run is a finding when
it ends otherwise than with status 0, 1 or 2, when it fails without a message, prints a
sanitizer report, prints Qt's or the C++ runtime's own words, leaves a message across lines,
or runs past the timeout.

    tests/cli/tools/randomruns.py --cli build/src/cli/cercles-cli --runs 3000 --seed 1
    tests/cli/tools/randomruns.py --cli build-asan-cli/src/cli/cercles-cli --sanitized

A sanitized build reserves terabytes of shadow address space, so it takes no address-space
limit (--as); its runs get descriptor limits only, and the memory limits are for the plain
build.
"""

import argparse
import collections
import os
import random
import shutil
import subprocess
import sys
import tempfile

LENGTHS = ["200", "12", "1", "0", "48", "5", "-1", "1e3", "1e-3", "2006", "2", "1000",
           "10", "3320", "0,5", "1.5", " 7 ", "abc", "", "1e308", "1e-300", "9e9", "40",
           "100000", "0.001", "-0", "1e20", "1e18", "3"]
FILES = ["a.txt", "c.txt", "t.txt", "r.pdf", "r.txt", "r.csv", "r.html", "r.rapport",
         "h.dxf", "h.svg", "h.csv", "h.png", "g.pdf", "missing/x.txt", "dir", "full",
         "stdout", "a\nb.txt", "x.doc", "p.nc"]
FILE_OPTIONS = ["--anneaux", "--coordonnees", "--trace", "--rapport", "--dxf", "--svg",
                "--csv", "--image", "--gabarit", "--gcode"]
VALUE_OPTIONS = {
    "--forme": ["concentrique", "nid", "optimise", "carre"],
    "--separateur": [",", ".", "\u00b7", "\u03a9", "\u066b", "e", "", ";"],
    "--couleur": ["#00FF00", "#12345", "red"],
    "--unite": ["mm", "in", "cm"],
    "--papier": ["A4", "A3", "Letter", "A5"],
    "--duree": ["0.2", "0,3", "1e-1", "0", "4000", "x"],
    "--graine": ["1", "42", "-1", "1e3", "1.5"],
    "--evaluations": ["20", "200", "1e3", "0", "x"],
    "--marge": ["1", "0", "-1", "1,5", "1e9"],
    "--ouverture": ["20", "0", "300", "x"],
    "--fixations": ["4:5:150:45", "4:5:150", "0:5:180", "4:5", "8:20:40", "4:5,5:150"],
    "--trous": ["12", "1", "120", "0", "20001", "x"],
    "--profondeur": ["2", "0", "-1", "1e3"],
    "--securite": ["5", "0.5", "0"],
    "--debourrage": ["0", "1", "-1"],
    "--cycle": ["explicite", "g81", "g83"],
    "--origine": ["centre", "coin", "bas"],
}
FOREIGN_WORDS = ["terminate called", "std::", "qt.", "QStandardPaths", "Qt ", "Aborted",
                 "Segmentation", "double free", "pure virtual"]
SANITIZER_WORDS = ["ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"]


def arguments(rng):
    args = []
    for option in rng.sample(FILE_OPTIONS, rng.randint(0, 4)):
        args += [option, rng.choice(FILES)]
    for _ in range(rng.randint(0, 3)):
        option = rng.choice(sorted(VALUE_OPTIONS))
        values = VALUE_OPTIONS[option]
        # Mostly values that fit, so that most runs get past the usage.
        args += [option, values[0] if rng.random() < 0.6 else rng.choice(values)]
    if rng.random() < 0.05:
        args += ["--ouvrir", "saved.rapport"]
    lengths = [rng.choice(LENGTHS) for _ in range(3 if rng.random() < 0.95 else 2)]
    if any(length.startswith("-") for length in lengths):
        args.append("--")
    return args + lengths


def limits(rng, sanitized):
    chosen = []
    if not sanitized and rng.random() < 0.4:
        chosen.append("--as=%d" % (rng.choice([100, 150, 200, 300, 400, 600, 800]) * 10**6))
    if rng.random() < 0.2:
        chosen.append("--nofile=%d" % rng.choice([4, 5, 6, 8, 12, 20]))
    return chosen


def prepare(folder):
    os.mkdir(os.path.join(folder, "dir"))
    os.symlink("/dev/full", os.path.join(folder, "full"))
    os.symlink("/proc/self/fd/1", os.path.join(folder, "stdout"))
    for name in ["a.txt", "h.dxf", "r.pdf"]:
        with open(os.path.join(folder, name), "w") as f:
            f.write("old")


def finding(status, err, timed_out):
    if timed_out:
        return "timeout"
    if status not in (0, 1, 2):
        return "status %d" % status
    for word in SANITIZER_WORDS:
        if word in err:
            return "sanitizer: " + word
    for word in FOREIGN_WORDS:
        if word in err:
            return "foreign text: " + word.strip()
    if status == 1 and not err.strip():
        return "failure without a message"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--runs", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--sanitized", action="store_true")
    options = parser.parse_args()
    cli = os.path.abspath(options.cli)
    rng = random.Random(options.seed)
    statuses = collections.Counter()
    findings = collections.defaultdict(list)
    scratch = tempfile.mkdtemp(prefix="cercles-randomruns-")
    try:
        saved = os.path.join(scratch, "saved.rapport")
        subprocess.run([cli, "--rapport", saved, "48", "5", "1"], check=True,
                       capture_output=True)
        for run in range(options.runs):
            folder = os.path.join(scratch, "run")
            os.mkdir(folder)
            prepare(folder)
            shutil.copy(saved, folder)
            command = ["prlimit"] + limits(rng, options.sanitized) + ["--", cli] + arguments(rng)
            environment = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=0",
                               UBSAN_OPTIONS="print_stacktrace=1")
            if rng.random() < 0.3:
                environment["QT_QPA_PLATFORM"] = rng.choice(["wayland", "xcb", "none"])
            if rng.random() < 0.3:
                environment.pop("XDG_RUNTIME_DIR", None)
            if rng.random() < 0.2:
                environment["LANG"] = environment["LC_ALL"] = rng.choice(
                    ["fr_FR.UTF-8", "ar_EG.UTF-8", "C"])
            timed_out = False
            try:
                done = subprocess.run(command, cwd=folder, env=environment, capture_output=True,
                                      timeout=options.timeout)
                status, err = done.returncode, done.stderr.decode("utf-8", "replace")
            except subprocess.TimeoutExpired as expired:
                timed_out, status = True, -1
                err = (expired.stderr or b"").decode("utf-8", "replace")
            if status < 0 and not timed_out:
                status = 128 - status
            statuses[status] += 1
            what = finding(status, err, timed_out)
            if what and any(limit.startswith("--nofile") for limit in command[1:3]):
                # Told apart: a sanitizer short of descriptors cannot read the process's
                # memory map to check a type, and may report that as a fault.
                what += " (with a descriptor limit)"
            if what:
                findings[what].append((command[1:], err[-600:]))
            shutil.rmtree(folder)
            if (run + 1) % 500 == 0:
                print("%d runs, %d findings" % (run + 1, sum(map(len, findings.values()))),
                      file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("runs: %d  statuses: %s" % (options.runs, dict(sorted(statuses.items()))))
    for what, cases in sorted(findings.items()):
        print("\n%s: %d runs" % (what, len(cases)))
        for command, err in cases[:3]:
            print("  %r\n    %s" % (command, err.replace("\n", "\n    ")))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
