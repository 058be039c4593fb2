#!/usr/bin/env python3
"""Times the language server against the command line on one document.

Usage: lsp_session.py QUILLMAR PROGRAMS LINES ROUNDS DOCUMENT

The document is made of the lines of PROGRAMS, repeated to LINES lines, read
as code page 437 and written to DOCUMENT in UTF-8 (the protocol's encoding,
so that the command line lays out the very text the server holds; every byte
of the old programs is a character of code page 437). Each round runs, in
turn: the command line laying the document out to standard output; the server
with the document opened and nothing else; the same with one formatting
request; the same with one-line edits, each waited for until its diagnostics
come; and the same with a burst of keystrokes sent at once, then a formatting
request. A session's CPU time (user + system, from wait4) less the one that
only opens the document is the cost of what it does. Prints the medians and
the ratios to the command line's CPU time.
"""
import json
import os
import statistics
import subprocess
import sys
import time

EDITS = 20
KEYSTROKES = 200


def framed(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def request(id_, method, params):
    return framed({"jsonrpc": "2.0", "id": id_, "method": method, "params": params})


def notification(method, params):
    return framed({"jsonrpc": "2.0", "method": method, "params": params})


class Server:
    def __init__(self, quillmar):
        self.process = subprocess.Popen([quillmar, "--lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.buffer = b""

    def send(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def next_message(self):
        while b"\r\n\r\n" not in self.buffer:
            self.buffer += os.read(self.process.stdout.fileno(), 1 << 20)
        header, rest = self.buffer.split(b"\r\n\r\n", 1)
        length = int(header.split(b":")[1])
        while len(rest) < length:
            rest += os.read(self.process.stdout.fileno(), 1 << 20)
        self.buffer = rest[length:]
        return json.loads(rest[:length])

    def wait_for(self, test):
        seen = []
        while True:
            message = self.next_message()
            seen.append(message)
            if test(message):
                return seen

    def finish(self):
        self.send(request(999, "shutdown", None) + notification("exit", None))
        self.wait_for(lambda m: m.get("id") == 999)
        self.process.stdin.close()
        _, status, usage = os.wait4(self.process.pid, 0)
        self.process.returncode = os.waitstatus_to_exitcode(status)
        return usage.ru_utime + usage.ru_stime


def published(version):
    return lambda m: m.get("method") == "textDocument/publishDiagnostics" and m["params"].get("version") == version


def session(quillmar, uri, text, lines, what):
    server = Server(quillmar)
    server.send(request(1, "initialize", {"processId": None, "rootUri": None, "capabilities": {}}) +
                notification("initialized", {}))
    server.wait_for(lambda m: m.get("id") == 1)
    server.send(notification("textDocument/didOpen",
                             {"textDocument": {"uri": uri, "languageId": "basic", "version": 1, "text": text}}))
    server.wait_for(published(1))
    formatting = request(2, "textDocument/formatting",
                         {"textDocument": {"uri": uri}, "options": {"tabSize": 4, "insertSpaces": True}})
    figures = {}
    if what == "format":
        server.send(formatting)
        server.wait_for(lambda m: m.get("id") == 2)
    elif what == "edits":
        for i in range(EDITS):
            line = (i * 7919) % lines
            at = {"line": line, "character": 0}
            server.send(notification("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": i + 2},
                "contentChanges": [{"range": {"start": at, "end": at}, "text": " "}]}))
            server.wait_for(published(i + 2))
    elif what == "burst":
        line = lines // 2
        burst = b""
        for i in range(KEYSTROKES):
            at = {"line": line, "character": i}
            burst += notification("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": i + 2},
                "contentChanges": [{"range": {"start": at, "end": at}, "text": "x"}]})
        start = time.monotonic()
        server.send(burst + formatting)
        seen = server.wait_for(lambda m: m.get("id") == 2)
        figures["answer_s"] = time.monotonic() - start
        seen += server.wait_for(published(KEYSTROKES + 1))
        figures["published"] = sum(1 for m in seen if m.get("method") == "textDocument/publishDiagnostics")
    figures["cpu"] = server.finish()
    return figures


def command_line(quillmar, path):
    with open(os.devnull, "wb") as sink:
        process = subprocess.Popen([quillmar, "--style", "modern", "-q", "--stdout", path], stdout=sink)
        _, _, usage = os.wait4(process.pid, 0)
    return usage.ru_utime + usage.ru_stime


def main():
    quillmar, programs, lines, rounds, path = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    with open(programs, "rb") as f:
        unit = f.read().decode("cp437").splitlines(keepends=True)
    repeated = []
    while len(repeated) < lines:
        repeated.extend(unit)
    text = "".join(repeated[:lines])
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    uri = "file://" + os.path.abspath(path)
    cpu = {"cli": [], "open": [], "format": [], "edits": [], "burst": []}
    answers, publishes = [], []
    for _ in range(rounds):
        cpu["cli"].append(command_line(quillmar, path))
        for what in ("open", "format", "edits", "burst"):
            figures = session(quillmar, uri, text, lines, what)
            cpu[what].append(figures["cpu"])
            if what == "burst":
                answers.append(figures["answer_s"])
                publishes.append(figures["published"])
    med = {k: statistics.median(v) for k, v in cpu.items()}
    formatting = [f - o for f, o in zip(cpu["format"], cpu["open"])]
    edit = [(e - o) / EDITS for e, o in zip(cpu["edits"], cpu["open"])]
    format_ratio = statistics.median(f / c for f, c in zip(formatting, cpu["cli"]))
    edit_ratio = statistics.median(e / c for e, c in zip(edit, cpu["cli"]))
    print(f"| language server, {lines} lines | median CPU s | x the command line |")
    print("|---|---:|---:|")
    print(f"| quillmar --style modern --stdout FILE (the whole run) | {med['cli']:.4f} | 1.00 |")
    print(f"| a formatting request (session with it less one without) | {statistics.median(formatting):.4f} "
          f"| {format_ratio:.2f} |")
    print(f"| the diagnostics of a one-line edit (mean of {EDITS}) | {statistics.median(edit):.4f} | {edit_ratio:.3f} |")
    print(f"| {KEYSTROKES} keystrokes sent at once, then a formatting request: wall time to its answer "
          f"| {statistics.median(answers):.4f} s | |")
    print(f"Diagnostics published after the burst: {max(publishes)} at most in a round (1 is the last version's "
          f"alone)")
    print("All CPU times (s): " + "; ".join(f"{k} " + " ".join(f"{x:.4f}" for x in v) for k, v in cpu.items()))
    ok_format = format_ratio <= 1.5
    ok_edit = edit_ratio <= 0.15
    ok_burst = max(publishes) == 1
    print(f"  {'met:   ' if ok_format else 'MISSED:'} formatting <= 1.5 x the command line ({format_ratio:.2f})")
    print(f"  {'met:   ' if ok_edit else 'MISSED:'} an edit's diagnostics <= 0.15 x the command line ({edit_ratio:.3f})")
    print(f"  {'met:   ' if ok_burst else 'MISSED:'} no diagnostics for versions already changed again "
          f"({max(publishes) - 1} such)")


main()
