# The outer terminal of a test session: runs vornbook-cli session in a pseudo-terminal of its
# own, as a user's terminal would, and reports as JSON what it showed, how it ended and the
# terminal's mode during and after the session. With "sigterm" it ends the session by SIGTERM
# once the screen shows "ready", with "sigterm-on:TEXT" once it shows TEXT; with "end" it
# changes the window's size when it shows "ready" (from 30x100 to 40x120) and waits for the
# session's own end. It prints "ready" on a line of its own when the screen first shows it,
# and the report last.
#
#   pty_driver.py CLI DIR sigterm|sigterm-on:TEXT|end [SESSION_OPTION...] -- PROGRAM [ARG...]
import fcntl
import json
import os
import pty
import select
import signal
import struct
import sys
import termios
import time


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


cli, program_dir, ending = sys.argv[1:4]
rest = sys.argv[4:]
options, program = rest[: rest.index("--")], rest[rest.index("--") + 1 :]
pid, fd = pty.fork()
if pid == 0:
    set_size(0, 30, 100)
    os.environ["LANG"] = "C.UTF-8"
    os.environ["LC_ALL"] = "C.UTF-8"
    os.execv(cli, [cli, "--dir", program_dir, "session"] + options + ["--"] + program)

screen = b""
raw_during = None
term_on = ending[len("sigterm-on:"):].encode() if ending.startswith("sigterm-on:") else None
termed = False
deadline = time.time() + 30
while time.time() < deadline:
    ready, _, _ = select.select([fd], [], [], 0.05)
    if not ready:
        continue
    try:
        chunk = os.read(fd, 4096)
    except OSError:
        break
    if not chunk:
        break
    screen += chunk
    if raw_during is None and b"ready" in screen:
        lflag = termios.tcgetattr(fd)[3]
        raw_during = not (lflag & (termios.ICANON | termios.ECHO))
        print("ready", flush=True)
        if ending == "sigterm":
            os.kill(pid, signal.SIGTERM)
        elif ending == "end":
            set_size(fd, 40, 120)
    if term_on and not termed and term_on in screen:
        os.kill(pid, signal.SIGTERM)
        termed = True
lflag_after = termios.tcgetattr(fd)[3]
_, status = os.waitpid(pid, 0)
print(json.dumps({
    "exit": os.waitstatus_to_exitcode(status),
    "screen": screen.decode("utf-8", "replace"),
    "raw_during": raw_during,
    "cooked_after": bool(lflag_after & termios.ICANON) and bool(lflag_after & termios.ECHO),
}))
