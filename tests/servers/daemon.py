"""Runs a server program for one test: on 127.0.0.1, in the foreground, and never longer than
the test that started it.

The test reads "PORT <number>" from standard output once the server accepts connections. The
server stops when this script is terminated, when it dies (the kernel ends the server then), or
after --lifetime seconds.
"""

import argparse
import ctypes
import signal
import socket
import subprocess
import sys
import time

PR_SET_PDEATHSIG = 1


def parser(tls_modes):
    """The arguments every daemon script takes: its folders, its TLS mode and certificate, and
    its lifetime."""
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--root", required=True)
    arguments.add_argument("--work", required=True)
    arguments.add_argument("--tls", choices=sorted(tls_modes), default="none")
    arguments.add_argument("--cert")
    arguments.add_argument("--key")
    arguments.add_argument("--lifetime", type=float, default=120)
    return arguments


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _die_with_parent():
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _listening(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=0.5).close()
        return True
    except OSError:
        return False


def serve(command, port, lifetime, log=None):
    """Starts command, which must listen on port, and keeps it running until stopped."""
    server = subprocess.Popen(command, preexec_fn=_die_with_parent, stdout=subprocess.DEVNULL,
                              stderr=log or subprocess.DEVNULL)
    signal.signal(signal.SIGTERM, lambda *_: (server.kill(), sys.exit(0)))
    deadline = time.monotonic() + 10
    while not _listening(port):
        if server.poll() is not None or time.monotonic() > deadline:
            server.kill()
            sys.exit(f"{command[0]} did not start")
        time.sleep(0.05)
    print("PORT", port, flush=True)
    try:
        server.wait(timeout=lifetime)
    except subprocess.TimeoutExpired:
        server.kill()
