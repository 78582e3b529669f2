#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layer check refuses an include that runs upward or brings Qt below ui."""
import pathlib
import runpy
import sys
import tempfile

root = pathlib.Path(__file__).resolve().parents[2]
check = runpy.run_path(str(root / "scripts" / "check-layers.py"))["check"]

# (file, its text, the fault expected or None)
CASES = [
    ("core/a.cpp", '#include "core/b.h"\n#include "a.h"\n#include <vector>\n', None),
    ("core/c.cpp", '#include "script/run_control.h"\n', "core includes script/run_control.h"),
    ("core/d.h", "#include <QString>\n", "core includes Qt's <QString>"),
    ("symbolic/e.cpp", '#include "linsolve/linsolve.h"\n', "symbolic includes linsolve/linsolve.h"),
    ("graph/f.cpp", '#include "symbolic/seq_ops.h"\n', "graph includes symbolic/seq_ops.h"),
    ("linsolve/g.cpp", '#include "symbolic/seq_ops.h"\n#include "core/engine.h"\n', None),
    ("script/h.cpp", '  #  include "ui/form_main.h"\n', "script includes ui/form_main.h"),
    ("script/i.cpp", "#include <QtCore/QObject>\n", "script includes Qt's <QtCore/QObject>"),
    ("ui/j.cpp", '#include <QWidget>\n#include "script/qv_exe.h"\n#include "quenvor/version.h"\n', None),
    ("app/cli_k.cpp", "#include <QCoreApplication>\n", "app includes Qt's <QCoreApplication>"),
    ("app/gui_main.cpp", '#include <QApplication>\n#include "ui/form_main.h"\n', None),
    ("ui/l.cpp", '#include "app/cli_args.h"\n', "ui includes app/cli_args.h"),
    ("core/m.h", "#include <script/stmt_plan.h>\n", "core includes script/stmt_plan.h"),
    ("symbolic/n.cpp", "#include <core/engine.h>\n#include <gmpxx.h>\n#include <gtest/gtest.h>\n", None),
]


def main() -> int:
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "src"
        for name, text, _ in CASES:
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        faults = check(src)
    failed = 0
    for name, _, expected in CASES:
        mine = [f for f in faults if f.startswith(f"src/{name}:")]
        want = [] if expected is None else [expected]
        got = [f.split(": ", 1)[1].replace(" (a floor above it)", "") for f in mine]
        if got != want:
            print(f"{name}: expected {want}, got {got}")
            failed += 1
    if len(faults) != sum(1 for c in CASES if c[2]):
        print("unexpected faults:", faults)
        failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
