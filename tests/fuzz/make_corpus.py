#!/usr/bin/env python3
"""Turns the statement lines of the transcript tests into fuzz seeds.

    make_corpus.py [TESTS_DIR [CORPUS_DIR]]

Every case of every tests/**/*.test file becomes one seed file in
tests/fuzz/corpus/, named "t-" and the first 16 hex digits of the SHA-1 of
its bytes (so that running the script again adds nothing twice). A case that
loads the sample relation gets the statements that build it in front. Files
that a case places before its run (@given) are left out: the fuzz target
starts every input in an empty folder.
"""

import hashlib
import os
import re
import sys

SAMPLE = (
    b"CREATE TABLE Food ( Breakfast VARCHAR(20) , Lunch VARCHAR(20) , Dinner VARCHAR(20) )"
    b" PRIMARY KEY ( Breakfast ) ;\n"
    b'INSERT INTO Food VALUES FROM ( "Pancakes" , "Turkey Sandwich" , "Steak" ) ;\n'
    b'INSERT INTO Food VALUES FROM ( "Waffles" , "Caesar Salad" , "Shrimp" ) ;\n'
    b'INSERT INTO Food VALUES FROM ( "Biscuits" , "Pizza" , "Ribs" ) ;\n'
)
ESCAPES = {b"t": b"\t", b"r": b"\r", b"n": b"\n", b"v": b"\v", b"f": b"\f", b"0": b"\0", b"\\": b"\\"}


def decode(line):
    def one(match):
        text = match.group(1)
        return bytes([int(text[1:], 16)]) if text.startswith(b"x") else ESCAPES[text]
    return re.sub(rb"\\(x[0-9A-Fa-f]{2}|[trnvf0\\])", one, line)


def cases(path):
    """Yields (uses_sample, statement lines) for every case of one file."""
    sample, statements, block = False, None, None
    with open(path, "rb") as handle:
        lines = handle.read().split(b"\n")
    for line in lines:
        if line.startswith(b"@") and not line.startswith(b"@@"):
            words = line[1:].split()
            directive = words[0] if words else b""
            if directive == b"case":
                if statements is not None:
                    yield sample, statements
                sample, statements = False, None
            elif directive == b"sample":
                sample = True
            block = (directive, b"escaped" in words[1:])
            if directive == b"statements":
                statements = []
            continue
        if block and block[0] == b"statements" and statements is not None:
            text = line[1:] if line.startswith(b"@@") else line
            statements.append(decode(text) if block[1] else text)
    if statements is not None:
        yield sample, statements


def seed_bytes(sample, statements):
    while statements and statements[-1] == b"":
        statements = statements[:-1]
    if statements and statements[-1] == b"\\ no line feed":
        return (SAMPLE if sample else b"") + b"\n".join(statements[:-1])
    return (SAMPLE if sample else b"") + b"".join(line + b"\n" for line in statements)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    tests_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(here)
    corpus_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "corpus")
    os.makedirs(corpus_dir, exist_ok=True)
    added = 0
    for folder, _, files in sorted(os.walk(tests_dir)):
        for name in sorted(f for f in files if f.endswith(".test")):
            for sample, statements in cases(os.path.join(folder, name)):
                data = seed_bytes(sample, statements)
                target = os.path.join(corpus_dir, "t-" + hashlib.sha1(data).hexdigest()[:16])
                if data and not os.path.exists(target):
                    with open(target, "wb") as handle:
                        handle.write(data)
                    added += 1
    print(f"added {added} seeds to {corpus_dir}")


if __name__ == "__main__":
    main()
