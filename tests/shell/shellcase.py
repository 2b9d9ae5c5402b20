"""Runs relsh as a program for the shell's tests: arguments and input in,
standard output, standard error and exit status out. Every test runs in a
fresh temporary folder, which is also HOME, so that saved files and the
history file land there.

Usage of a test file: python3 test_x.py PATH_TO_RELSH [unittest arguments]
"""
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import time
import unittest

RELSH = None


class ShellCase(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = self._folder.name
        self.addCleanup(self._folder.cleanup)

    def env(self):
        env = dict(os.environ, HOME=self.folder, TERM="dumb")
        env.pop("INPUTRC", None)
        return env

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as file:
            file.write(text)
        return name

    def read(self, name):
        with open(self.path(name), encoding="utf-8") as file:
            return file.read()

    def run_relsh(self, *args, stdin=""):
        """Runs relsh with `args`; returns (stdout, stderr, status)."""
        done = subprocess.run([RELSH, *args], input=stdin.encode(), capture_output=True,
                              cwd=self.folder, env=self.env(), timeout=60)
        return done.stdout.decode(), done.stderr.decode(), done.returncode

    def session(self, *args):
        session = TerminalSession(RELSH, args, self.folder, self.env())
        self.addCleanup(session.close)
        return session


class TerminalSession:
    """relsh on a pseudo-terminal of its own, as a person would run it."""

    def __init__(self, relsh, args, folder, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execve(relsh, [relsh, *args], env)
        self.output = b""
        self.seen = 0  # how much of the output an expect has consumed
        self.status = None

    def send(self, data):
        os.write(self.fd, data)

    def _read_some(self, deadline):
        ready, _, _ = select.select([self.fd], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            return False
        try:
            chunk = os.read(self.fd, 4096)
        except OSError:  # the terminal closed: relsh has ended
            chunk = b""
        if not chunk:
            raise EOFError
        self.output += chunk
        return True

    def expect(self, text, timeout=10):
        """Waits until `text` appears after what earlier expects consumed."""
        deadline = time.monotonic() + timeout
        while True:
            found = self.output.find(text, self.seen)
            if found >= 0:
                self.seen = found + len(text)
                return
            try:
                if not self._read_some(deadline) and time.monotonic() >= deadline:
                    raise AssertionError(f"no {text!r} in {self.output!r}")
            except EOFError:
                raise AssertionError(f"relsh ended before {text!r}: {self.output!r}")

    def finish(self, timeout=10):
        """Reads to the end and returns relsh's exit status; a relsh still
        running after `timeout` seconds is killed (status -9)."""
        deadline = time.monotonic() + timeout
        try:
            while time.monotonic() < deadline:
                self._read_some(deadline)
        except EOFError:
            pass
        while self.status is None and time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
            else:
                time.sleep(0.01)
        return self.close()

    def close(self):
        """Kills relsh if it still runs; returns its exit status."""
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            self.status = os.waitstatus_to_exitcode(os.waitpid(self.pid, 0)[1])
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None
        return self.status


def main():
    global RELSH
    RELSH = os.path.abspath(sys.argv.pop(1))
    unittest.main()
