#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The manual's examples are the program's own output.

Every element of the help pages with a data-cli attribute names a call of
quenvor-cli (shell words; {seq} stands for a file holding data-seq); the
element's text is what that call prints, or, with data-field, that field of
its --json transcript. In a <pre>, the text after "結果：" is the result.
Lines are compared without their indentation.

Usage: help_examples.py QUENVOR_CLI HELP_DIR
"""
import html.parser
import json
import os
import shlex
import subprocess
import sys
import tempfile

# Pages whose examples show results: each must hold checked ones.
PAGES_WITH_RESULTS = ["symbolic.html", "linsolve.html", "numbers.html",
                      "expressions.html", "run.html", "cli.html"]
RESULT_LABEL = "結果："


class Examples(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []      # [tag, attrs, text] of the elements being read
        self.found = []     # (attrs, text, tag)
        self.pres = []      # the text of every <pre>, with its data-cli
        self.pre = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "pre":
            self.pre = [a.get("data-cli"), ""]
        if "data-cli" in a:
            self.open.append([tag, a, ""])

    def handle_endtag(self, tag):
        if self.open and self.open[-1][0] == tag:
            t, a, text = self.open.pop()
            self.found.append((a, text, t))
        if tag == "pre" and self.pre is not None:
            self.pres.append(tuple(self.pre))
            self.pre = None

    def handle_data(self, data):
        for e in self.open:
            e[2] += data
        if self.pre is not None:
            self.pre[1] += data


def lines(text):
    return [l.strip() for l in text.splitlines() if l.strip()]


def run(cli, attrs, workdir):
    words = shlex.split(attrs["data-cli"])
    if "data-seq" in attrs:
        path = os.path.join(workdir, "example.SEQ")
        with open(path, "w", encoding="utf-8") as f:
            f.write(attrs["data-seq"])
        words = [path if w == "{seq}" else w for w in words]
    field = attrs.get("data-field")
    if field:
        words = ["--json"] + words
    p = subprocess.run([cli] + words, capture_output=True, text=True, cwd=workdir)
    if field:
        value = json.loads(p.stdout)[field]
        out = "\n".join(value) if isinstance(value, list) else str(value)
    else:
        out = p.stdout
    return p.returncode, out


def main():
    cli, help_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []
    checked = {}
    with tempfile.TemporaryDirectory() as workdir:
        for page in sorted(os.listdir(help_dir)):
            if not page.endswith(".html"):
                continue
            parser = Examples()
            with open(os.path.join(help_dir, page), encoding="utf-8") as f:
                parser.feed(f.read())
            for cmd, text in parser.pres:
                if RESULT_LABEL in text and not cmd:
                    failures.append(f"{page}: a result without data-cli: {lines(text)[:2]}")
            for attrs, text, tag in parser.found:
                if tag == "pre" and RESULT_LABEL in text:
                    text = text.split(RESULT_LABEL, 1)[1]
                rc, out = run(cli, attrs, workdir)
                checked[page] = checked.get(page, 0) + 1
                if rc != 0 and "data-field" not in attrs:
                    failures.append(f"{page}: {attrs['data-cli']}: exit status {rc}")
                if lines(out) != lines(text):
                    failures.append(f"{page}: {attrs['data-cli']}\n  manual:  {lines(text)}"
                                    f"\n  program: {lines(out)}")
    for page in PAGES_WITH_RESULTS:
        if not checked.get(page):
            failures.append(f"{page}: no example is checked")
    for f in failures:
        print(f)
    print(f"{sum(checked.values())} examples on {len(checked)} pages")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
