# The program a test session runs: says it is ready, then (mode "echo") reads one line of raw
# input up to CR (or LF, for what was typed before the raw mode), shows its bytes, prints a NIFTY-Serve chat line in cp932 and ends with 3;
# (mode "wait") waits to be ended.
import sys
import termios
import time
import tty

out = sys.stdout.buffer
mode = sys.argv[1]
if mode == "echo":
    tty.setraw(sys.stdin.fileno(), termios.TCSANOW)  # what was typed already is kept
out.write(b"ready\r\n")
out.flush()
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
