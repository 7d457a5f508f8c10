# The outer terminal of a test session: runs vornbook-cli session in a pseudo-terminal of its
# own, as a user's terminal would, and reports as JSON what it showed, how it ended and the
# terminal's mode during and after the session. With "wait" it ends the session by SIGTERM
# once the program is ready.
import json
import os
import pty
import select
import signal
import sys
import termios
import time

cli, program_dir, program, mode = sys.argv[1:5]
pid, fd = pty.fork()
if pid == 0:
    os.environ["LANG"] = "C.UTF-8"
    os.environ["LC_ALL"] = "C.UTF-8"
    os.execv(cli, [cli, "--dir", program_dir, "session", "--", sys.executable, program, mode])

screen = b""
raw_during = None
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
        if mode == "wait":
            os.kill(pid, signal.SIGTERM)
lflag_after = termios.tcgetattr(fd)[3]
_, status = os.waitpid(pid, 0)
print(json.dumps({
    "exit": os.waitstatus_to_exitcode(status),
    "screen": screen.decode("utf-8", "replace"),
    "raw_during": raw_during,
    "cooked_after": bool(lflag_after & termios.ICANON) and bool(lflag_after & termios.ECHO),
}))
