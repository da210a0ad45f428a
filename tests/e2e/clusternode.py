# A DX cluster node for the end-to-end runs: asks for the call at login as DX Spider does, then
# sends the recorded lines of a file, a line every few milliseconds, and stays until the client
# goes. What the client sends is appended to a log file beside them.
#   python3 clusternode.py PORT LINES LOG
import socket
import sys
import time

port, lines_path, log_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
srv = socket.socket()
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", port))
srv.listen(1)
while True:
    conn, _ = srv.accept()
    with conn, open(log_path, "ab", buffering=0) as log:
        conn.sendall(b"\xff\xfb\x01Welcome to JA-NODE\r\nlogin: ")
        got = b""
        while b"\n" not in got:
            part = conn.recv(256)
            if not part:
                break
            got += part
        log.write(got)
        for line in open(lines_path, "rb"):
            conn.sendall(line.rstrip(b"\n") + b"\r\n")
            time.sleep(0.005)
        conn.settimeout(None)
        while True:
            part = conn.recv(256)
            if not part:
                break
            log.write(part)
