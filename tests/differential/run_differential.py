#!/usr/bin/env python3
"""The differential run: every fuzz corpus input, every transcript case's
statements and random inputs through relsh_differential, for MINUTES minutes.

    run_differential.py --harness PATH [--minutes M] [--batch N] [--first-seed S]

Prints one summary line per batch and the totals; exit status 1 on any
difference.
"""

import argparse
import glob
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "transcript"))
import run_transcript  # noqa: E402


def run(harness, arguments):
    done = subprocess.run([harness] + arguments, capture_output=True, text=True,
                          errors="replace")
    lines = done.stdout.splitlines()
    for line in lines:
        if line.startswith("DIFF") or line.startswith("  |"):
            print(line[:400], flush=True)
    inputs, differences = 0, 0
    if lines and lines[-1].startswith("inputs "):
        words = lines[-1].split()
        inputs, differences = int(words[1]), int(words[3])
    else:
        print("harness ended without a summary:", done.returncode, done.stderr[-400:])
        differences += 1
    return inputs, differences


def transcript_inputs(harness):
    inputs = differences = 0
    for path in sorted(glob.glob(os.path.join(ROOT, "tests", "**", "*.test"), recursive=True)):
        with open(path, "rb") as handle:
            _, cases = run_transcript.parse_transcript(handle.read())
        for number, case in enumerate(cases):
            statements = case.one_of(b"statements")
            if statements is None:
                continue
            with tempfile.TemporaryDirectory() as root:
                given = os.path.join(root, "given")
                os.mkdir(given)
                run_transcript.prepare(case, given)
                script = os.path.join(root, f"{os.path.basename(path)}.{number}")
                with open(script, "wb") as handle:
                    handle.write(statements.content())
                arguments = ["--given", given]
                arguments += ["--sample"] if case.one_of(b"sample") else []
                arguments += ["--extended"] if case.one_of(b"extended") else []
                found, differing = run(harness, arguments + [script])
                inputs += found
                differences += differing
    return inputs, differences


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--harness", required=True)
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--batch", type=int, default=2000)
    parser.add_argument("--first-seed", type=int, default=1)
    options = parser.parse_args()
    start = time.time()
    corpus = sorted(glob.glob(os.path.join(ROOT, "tests", "fuzz", "corpus", "*")) +
                    glob.glob(os.path.join(ROOT, "tests", "fuzz", "reproducers", "*")))
    totals = {}
    totals["fuzz corpus"] = run(options.harness, corpus)
    totals["transcript cases"] = transcript_inputs(options.harness)
    for kind, (inputs, differences) in totals.items():
        print(f"{kind}: {inputs} inputs, {differences} differences", flush=True)
    random_inputs = random_differences = 0
    seed = options.first_seed
    while time.time() - start < options.minutes * 60:
        inputs, differences = run(options.harness,
                                  ["--random", str(options.batch), "--seed", str(seed)])
        random_inputs += inputs
        random_differences += differences
        print(f"random seed {seed}: {inputs} inputs, {differences} differences "
              f"({(time.time() - start) / 60:.1f} min)", flush=True)
        seed += 1
    totals["random"] = (random_inputs, random_differences)
    all_inputs = sum(i for i, _ in totals.values())
    all_differences = sum(d for _, d in totals.values())
    print(f"total: {all_inputs} inputs, {all_differences} differences, "
          f"{(time.time() - start) / 60:.1f} minutes", flush=True)
    return 1 if all_differences else 0


if __name__ == "__main__":
    sys.exit(main())
