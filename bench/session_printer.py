# The program of the latency benchmark's session: once "go" is typed into it, prints COUNT
# NIFTY-Serve chat lines in cp932, PAUSE_MS apart, and writes the monotonic time (ns) at which
# each was written to TIMES.
#   session_printer.py COUNT PAUSE_MS TIMES
import sys
import time

count, pause_ms, times_path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
sys.stdin.readline()
out = sys.stdout.buffer
times = []
for i in range(count):
    line = f" {i % 1000:03d} CH01  NIF{i:05d} ベンチ\r\n".encode("cp932")
    times.append(time.monotonic_ns())
    out.write(line)
    out.flush()
    time.sleep(pause_ms / 1000)
with open(times_path, "w") as f:
    f.write("\n".join(str(t) for t in times) + "\n")
