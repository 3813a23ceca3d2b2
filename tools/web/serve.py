#!/usr/bin/env python3
"""Serves the web build's page on a loopback port and prints its address.

    serve.py FOLDER [--port N] [--port-file FILE]

Port 0 (the default) takes a free one. The page is sent with the headers a cross-origin
isolated page needs (so a threaded build could use SharedArrayBuffer), the WebAssembly type,
and no caching, so a rebuilt page is what a reload shows. Runs until stopped.
"""
import argparse
import functools
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):  # a request a line would bury the address
        pass


def main():
    parser = argparse.ArgumentParser(description="Serve the web build's page on loopback.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file", help="write the port taken into this file")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"serve.py: {args.folder}: no index.html there (build the page first)")
    handler = functools.partial(PageHandler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit(f"serve.py: port {args.port} on 127.0.0.1: {e.strerror}")
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + ".new", "w") as f:
            f.write(f"{port}\n")
        os.replace(args.port_file + ".new", args.port_file)
    print(f"The game is served at http://127.0.0.1:{port}/ (Ctrl-C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
