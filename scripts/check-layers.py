#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks every #include of src/ against the floors of the design.

Calls run downward: ui -> script -> linsolve -> symbolic -> core, with graph
beside symbolic; app sits on top. Qt is used in ui and in the window's and the
drawing module's sources of app only: quenvor-cli links no Qt.

  scripts/check-layers.py [SRC_DIR]     exit 0 when every include is allowed
"""
import pathlib
import re
import sys

# What each folder may include from src/, besides itself.
ALLOWED = {
    "core": set(),
    "graph": {"core"},
    "symbolic": {"core"},
    "linsolve": {"core", "symbolic"},
    "script": {"core", "graph", "symbolic", "linsolve"},
    "ui": {"core", "graph", "symbolic", "linsolve", "script"},
    "app": {"core", "graph", "symbolic", "linsolve", "script", "ui"},
}
# Generated headers (the version) may be included anywhere.
GENERATED = {"quenvor"}
# The sources of app that belong to a Qt program: the window's main() and the
# drawing module that quenvor-cli loads only for --plot-image.
QT_IN_APP = re.compile(r"^(gui_main|plot_module)\.(cpp|h)$")

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s+<([^>]+)>")


def is_qt(header: str) -> bool:
    first = header.split("/", 1)[0]
    return first.startswith("Qt") or (header[:1] == "Q" and header[1:2].isupper())


def check(src: pathlib.Path) -> list[str]:
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"} or not path.is_file():
            continue
        floor = path.relative_to(src).parts[0]
        if floor not in ALLOWED:
            faults.append(f"{path}: folder {floor} has no floor")
            continue
        qt_ok = floor == "ui" or (floor == "app" and QT_IN_APP.match(path.name))
        text = path.read_text(encoding="utf-8", errors="replace")
        for no, line in enumerate(text.splitlines(), 1):
            where = f"{path.relative_to(src.parent)}:{no}"
            quoted = QUOTED.match(line)
            m = quoted or ANGLED.match(line)
            if not m:
                continue
            target = m.group(1).split("/", 1)
            dest = target[0] if len(target) > 1 else None
            # The include root is src/ for every target, so <script/x.h>
            # reaches a floor as "script/x.h" does.
            if dest is not None and (quoted or dest in ALLOWED):
                if dest not in GENERATED and dest != floor and dest not in ALLOWED[floor]:
                    faults.append(f"{where}: {floor} includes {m.group(1)} (a floor above it)")
            elif not quoted and is_qt(m.group(1)) and not qt_ok:
                faults.append(f"{where}: {floor} includes Qt's <{m.group(1)}>")
    return faults


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    if not src.is_dir():
        print(f"check-layers: no folder {src}", file=sys.stderr)
        return 2
    faults = check(src)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
