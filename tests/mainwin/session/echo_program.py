# The program a test session runs: says it is ready, then (mode "echo") shows its terminal's
# size before and after the next change of it, reads one line of raw input up to CR (or LF,
# for what was typed before the raw mode), shows its bytes, prints a NIFTY-Serve chat line in cp932 and ends with 3;
# (mode "wait") waits to be ended.
import os
import signal
import sys
import termios
import time
import tty

out = sys.stdout.buffer
mode = sys.argv[1]


def show_size():
    size = os.get_terminal_size(sys.stdin.fileno())
    out.write(f"size:{size.lines}x{size.columns}\r\n".encode())
    out.flush()


if mode == "echo":
    tty.setraw(sys.stdin.fileno(), termios.TCSANOW)  # what was typed already is kept
    show_size()
    resized = []
    signal.signal(signal.SIGWINCH, lambda *_: resized.append(1))
out.write(b"ready\r\n")
out.flush()
if mode == "echo":
    deadline = time.time() + 5
    while not resized and time.time() < deadline:
        time.sleep(0.01)
    show_size()
if mode == "wait":
    time.sleep(60)
    sys.exit(0)
typed = b""
while not typed.endswith((b"\r", b"\n")):
    typed += sys.stdin.buffer.read(1)
out.write(b"got:" + typed.hex().encode() + b"\r\n")
out.write(" 012 CH01  NIF00002 かいぎ太郎\r\n".encode("cp932"))
out.flush()
sys.exit(3)
