#!/usr/bin/env python3
"""Serves the web build on loopback with the headers the page needs.

The game runs threads, which need shared memory, which browsers allow only to a
cross-origin isolated page: every answer carries the COOP and COEP headers. `--data DIR`
also serves DIR (what `tindle-tools pack --out` wrote) under /data/, where the page looks
for its remote config and level archives.

A file with a brotli (FILE.br) or gzip (FILE.gz) copy beside it, as the build makes them,
goes out as that copy with Content-Encoding when the browser accepts the encoding.
"""
import argparse
import email.utils
import functools
import http.server
import os
import sys
import urllib.parse

# Best first: the build's brotli copies are the smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The codings an Accept-Encoding header allows ("br;q=0" refuses br)."""
    accepted = set()
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            accepted.add(name.strip().lower())
    return accepted


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".dat": "application/json", ".zip": "application/zip",
                      ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, data=None, isolation=True, **kwargs):
        self.data = data
        self.isolation = isolation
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

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path):
            accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
            for coding, suffix in ENCODINGS:
                if coding in accepted and os.path.isfile(path + suffix):
                    return self.send_encoded(path, path + suffix, coding)
        return super().send_head()

    # The compressed copy under the file's own type; a browser holding this copy's date gets a 304.
    def send_encoded(self, path, encoded, coding):
        f = open(encoded, "rb")
        try:
            stat = os.fstat(f.fileno())
            since = self.headers.get("If-Modified-Since")
            if since and "If-None-Match" not in self.headers:
                try:
                    if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                        self.send_response(304)
                        self.send_header("Vary", "Accept-Encoding")
                        self.end_headers()
                        f.close()
                        return None
                except (TypeError, ValueError, OverflowError, IndexError):
                    pass
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", coding)
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def end_headers(self):
        if self.isolation:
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
    p.add_argument("--no-isolation", action="store_true",
                   help="leave out the cross-origin isolation headers (to see what the page says without them)")
    a = p.parse_args()
    root = os.path.abspath(a.root)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit("serve.py: %s holds no index.html (build with scripts/web --build)" % root)
    data = os.path.abspath(a.data) if a.data else None
    handler = functools.partial(Handler, directory=root, data=data, isolation=not a.no_isolation)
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
