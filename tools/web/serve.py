#!/usr/bin/env python3
"""Serves the web build's page on a loopback port and prints its address.

    serve.py FOLDER [--port N]

Without --port it takes 8136, or a free port when that one is taken; --port 0 takes a free one. The page is sent with the headers a cross-origin
isolated page needs (so a threaded build could use SharedArrayBuffer), the WebAssembly type,
and no caching, so a rebuilt page is what a reload shows. Runs until stopped.
"""
import argparse
import functools
import http.server
import os
import sys
import threading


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


DEFAULT_PORT = 8136


def start_server(folder, port=None):
    """A server of the page in `folder` on 127.0.0.1, answering on a thread of its own; its port is
    server.server_address[1]. Port None tries DEFAULT_PORT, then any free one; 0 takes a free one."""
    if not os.path.isfile(os.path.join(folder, "index.html")):
        raise OSError(f"{folder}: no index.html there (build the page first)")
    handler = functools.partial(PageHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", DEFAULT_PORT if port is None else port), handler)
    except OSError:
        if port is not None:
            raise
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description="Serve the web build's page on loopback.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=None, help=f"default {DEFAULT_PORT}, or a free one if taken")
    parser.add_argument("--query", default="", help="options of the page to print with its address (screen=WxH)")
    args = parser.parse_args()
    try:
        server = start_server(args.folder, args.port)
    except OSError as e:
        sys.exit(f"serve.py: {e.strerror or e}" + (f" (port {args.port} on 127.0.0.1)" if e.strerror else ""))
    query = f"?{args.query}" if args.query else ""
    print(f"The game is served at http://127.0.0.1:{server.server_address[1]}/{query} (Ctrl-C stops it)", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()


if __name__ == "__main__":
    main()
