# A small board that speaks Shift_JIS over TCP, as the old hosts that still answer by telnet
# do. It prints its port, takes one caller, greets it and says "ready"; each line typed is
# answered with chat lines of a conference room, until "bye" ends the call.
import socket
import sys

server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
call, _ = server.accept()


def say(text):
    call.sendall(text.encode("cp932") + b"\r\n")


say("ようこそ　テスト会議室へ")
say("ready")
pending = b""
while True:
    data = call.recv(1024)
    if not data:
        break
    pending += data.replace(b"\r\n", b"\n").replace(b"\r\0", b"\n").replace(b"\r", b"\n")
    while b"\n" in pending:
        line, pending = pending.split(b"\n", 1)
        text = line.decode("cp932", "replace").strip()
        if not text:
            continue
        if text == "bye":
            say("さようなら")
            call.close()
            sys.exit(0)
        say(" 012 CH01  NIF00002 かいぎ太郎")
        say(" 013 CH01  NIF00003 はなこ")
        say(f" 014 CH01  {text} よばれた人")
