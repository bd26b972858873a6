#!/usr/bin/env python3
"""Serves the web build on loopback with the headers the page needs.

The game runs threads, which need shared memory, which browsers allow only to a
cross-origin isolated page: every answer carries the COOP and COEP headers. `--data DIR`
also serves DIR (what `tindle-tools pack --out` wrote) under /data/, where the page looks
for its remote config and level archives.
"""
import argparse
import functools
import http.server
import os
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".dat": "application/json", ".zip": "application/zip"}

    def __init__(self, *args, data=None, **kwargs):
        self.data = data
        super().__init__(*args, **kwargs)

    def translate_path(self, path):
        clean = urllib.parse.unquote(path.split("?", 1)[0].split("#", 1)[0])
        base, rel = self.directory, clean
        if self.data and (clean == "/data" or clean.startswith("/data/")):
            base, rel = self.data, clean[len("/data"):]
        # Only plain names below the served folder: no "..", no absolute pieces.
        parts = [p for p in rel.split("/") if p and p not in (".", "..") and "\\" not in p]
        full = os.path.join(base, *parts)
        return full + "/" if clean.endswith("/") and parts else full

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write("%s\n" % (fmt % args))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--root", required=True, help="the folder of index.html")
    p.add_argument("--port", type=int, default=8640, help="port on 127.0.0.1 (0: any free port)")
    p.add_argument("--data", help="folder served under /data/")
    p.add_argument("--quiet", action="store_true", help="no line per request")
    p.add_argument("--port-file", help="write the port here once listening")
    a = p.parse_args()
    root = os.path.abspath(a.root)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit("serve.py: %s holds no index.html (build with scripts/web --build)" % root)
    data = os.path.abspath(a.data) if a.data else None
    handler = functools.partial(Handler, directory=root, data=data)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    server.quiet = a.quiet
    port = server.server_address[1]
    if a.port_file:
        with open(a.port_file + ".tmp", "w") as f:
            f.write(str(port))
        os.replace(a.port_file + ".tmp", a.port_file)
    print("Serving %s on http://127.0.0.1:%d/" % (root, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
