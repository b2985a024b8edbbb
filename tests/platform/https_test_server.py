#!/usr/bin/env python3
"""HTTPS servers on 127.0.0.1 for the request tests, with certificates made at start.

Usage: https_test_server.py <work folder>

Makes a test CA, a server certificate for 127.0.0.1 signed by it, one for another host
name signed by it, and one signed by a second CA that the client is never told about.
Prints one line "ca=<path> good=<port> wronghost=<port> untrusted=<port> silent=<port>"
once every listener is up, then serves until its standard input closes.

Paths on the good server:
  /ok      200, a well-formed product-message reply
  /error   404, a short page
  /empty   200, no body
  /echo    200, the request method and body, "POST product=87&check=1"
  /count   200, "reply <n>", n counting the requests to /count
  /long    200, 30000 characters
  /nul     200, "before", a NUL byte, "after"
  /unavailable  503, "Service unavailable"
  /hang    answers nothing for 30 seconds after the TLS handshake
"""
import http.server
import os
import socket
import ssl
import subprocess
import sys
import threading
import time

WELL_FORMED = b"<Hello><World><!><13300000000><30>"


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_ca(folder, name):
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
            "-subj", f"/CN={name}", "-keyout", f"{name}.key", "-out", f"{name}.pem",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)


def make_server_cert(folder, name, ca, subject_alt_name):
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", f"/CN={name}",
            "-keyout", f"{name}.key", "-out", f"{name}.csr", cwd=folder)
    with open(os.path.join(folder, f"{name}.ext"), "w") as ext:
        ext.write(f"subjectAltName={subject_alt_name}\n"
                  "basicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", f"{name}.csr", "-CA", f"{ca}.pem", "-CAkey", f"{ca}.key",
            "-CAcreateserial", "-days", "2", "-extfile", f"{name}.ext", "-out", f"{name}.pem",
            cwd=folder)


class Handler(http.server.BaseHTTPRequestHandler):
    count_lock = threading.Lock()
    count = 0

    def log_message(self, *args):
        pass

    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def answer(self, method):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if self.path == "/ok":
            self.reply(200, WELL_FORMED)
        elif self.path == "/error":
            self.reply(404, b"<html>Not here</html>")
        elif self.path == "/empty":
            self.reply(200, b"")
        elif self.path == "/echo":
            self.reply(200, method.encode() + b" " + body)
        elif self.path == "/count":
            with Handler.count_lock:
                Handler.count += 1
                n = Handler.count
            self.reply(200, f"reply {n}".encode())
        elif self.path == "/long":
            self.reply(200, b"x" * 30000)
        elif self.path == "/nul":
            self.reply(200, b"before\0after")
        elif self.path == "/hang":
            time.sleep(30)
        elif self.path == "/unavailable":
            self.reply(503, b"Service unavailable")
        else:
            self.reply(404, b"unknown path")

    def do_POST(self):
        self.answer("POST")

    def do_GET(self):
        self.answer("GET")


def serve_tls(folder, cert):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, f"{cert}.pem"), os.path.join(folder, f"{cert}.key"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def serve_silent():
    """Accepts connections and never says a word."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    held = []

    def accept_forever():
        while True:
            connection, _ = listener.accept()
            held.append(connection)

    threading.Thread(target=accept_forever, daemon=True).start()
    return listener.getsockname()[1]


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    make_ca(folder, "testca")
    make_ca(folder, "otherca")
    make_server_cert(folder, "good", "testca", "IP:127.0.0.1,DNS:localhost")
    make_server_cert(folder, "wronghost", "testca", "DNS:other.example")
    make_server_cert(folder, "untrusted", "otherca", "IP:127.0.0.1,DNS:localhost")

    ports = {
        "good": serve_tls(folder, "good"),
        "wronghost": serve_tls(folder, "wronghost"),
        "untrusted": serve_tls(folder, "untrusted"),
        "silent": serve_silent(),
    }
    ca = os.path.join(folder, "testca.pem")
    print(f"ca={ca} " + " ".join(f"{k}={v}" for k, v in ports.items()), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
