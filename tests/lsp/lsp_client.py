"""A small Language Server Protocol client for the tests: starts tolva-lsp,
sends requests and notifications, and collects what it publishes."""

import json
import os
import subprocess
import threading
import queue


def uri_of(path):
    return "file://" + os.path.abspath(path)


class Client:
    def __init__(self, server, timeout=20.0):
        self.process = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.timeout = timeout
        self.next_id = 0
        self.incoming = queue.Queue()
        self.diagnostics = {}
        self.reader = threading.Thread(target=self._read_all, daemon=True)
        self.reader.start()

    def _read_all(self):
        stream = self.process.stdout
        while True:
            length = None
            while True:
                line = stream.readline()
                if not line:
                    self.incoming.put(None)
                    return
                line = line.strip()
                if not line:
                    break
                name, _, value = line.decode().partition(":")
                if name.lower() == "content-length":
                    length = int(value)
            self.incoming.put(json.loads(stream.read(length)))

    def send(self, message):
        body = json.dumps(message).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def _next_message(self):
        message = self.incoming.get(timeout=self.timeout)
        if message is None:
            raise EOFError("the server closed its output")
        if message.get("method") == "textDocument/publishDiagnostics":
            self.diagnostics[message["params"]["uri"]] = message["params"]["diagnostics"]
        return message

    def request(self, method, params):
        """The reply to a request: its whole message, with "result" or "error"."""
        self.next_id += 1
        ident = self.next_id
        self.send({"jsonrpc": "2.0", "id": ident, "method": method, "params": params})
        while True:
            message = self._next_message()
            if message.get("id") == ident and "method" not in message:
                return message

    def result(self, method, params):
        reply = self.request(method, params)
        if "error" in reply:
            raise AssertionError("%s failed: %s" % (method, reply["error"]))
        return reply["result"]

    def settle(self):
        """Waits until every message sent so far has been handled (a request answers after them)."""
        self.request("tolva/noSuchMethod", {})

    def open(self, path, text):
        self.notify("textDocument/didOpen",
                    {"textDocument": {"uri": uri_of(path), "languageId": "a48", "version": 1, "text": text}})

    def finish(self):
        """shutdown and exit; returns the server's exit status."""
        self.result("shutdown", None)
        self.notify("exit", None)
        self.process.stdin.close()
        return self.process.wait(timeout=self.timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for stream in (self.process.stdin, self.process.stdout):
            if not stream.closed:
                stream.close()

    def alive(self):
        return self.process.poll() is None
