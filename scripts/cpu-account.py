#!/usr/bin/env python3
"""Runs one test program and appends the CPU time it took to a log, with the time of every
child it started and waited for (the simulator, socat, the browser engine's processes).

    cpu-account.py LOG PROGRAM [ARGUMENTS...]

Each line of LOG: program name, user seconds, system seconds, wall seconds. The program's
exit status is passed on, so CTest sees the test as it is. scripts/time-test.sh runs the
suite with it (the build's QV_TEST_LAUNCHER).
"""
import os
import signal
import sys
import time

log, command = sys.argv[1], sys.argv[2:]
start = time.monotonic()
pid = os.fork()
if pid == 0:
    try:
        os.execv(command[0], command)
    finally:
        os._exit(127)
# CTest ends a test that runs too long with a signal to us: pass it on to the program.
for sig in (signal.SIGTERM, signal.SIGINT):
    signal.signal(sig, lambda number, frame: os.kill(pid, number))
while True:
    try:
        _, status, usage = os.wait4(pid, 0)
        break
    except InterruptedError:
        continue
with open(log, "a") as out:
    out.write(f"{os.path.basename(command[0])}\t{usage.ru_utime:.2f}\t{usage.ru_stime:.2f}\t"
              f"{time.monotonic() - start:.2f}\n")
if os.WIFSIGNALED(status):
    signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
    os.kill(os.getpid(), os.WTERMSIG(status))
sys.exit(os.WEXITSTATUS(status))
