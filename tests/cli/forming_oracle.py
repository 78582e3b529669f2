#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Forming must keep every solution: quenvor-cli forms each equation of the
# table for x, and sympy solves the equation as typed and the formed one.
# Every solution of the typed equation must solve the formed one (x = 0 above
# all, where x is a common factor, since cancelling x would lose it). The
# formed equation may gain a solution only where one of the typed equation's
# denominators is zero: clearing fractions multiplies by them, and there the
# typed equation is undefined anyway.
import json
import subprocess
import sys

import sympy as sp

CASES = [
    # x a common factor of both sides
    "x*a = x*b;",
    "2*x = 4*x;",
    "x*c+x = 2*x;",
    "x*(a+1) = x*b;",
    "x*y*a = x*b;",
    "x*x*a = x*b;",
    "sin(x)*a = sin(x)*b;",
    # on one side, the other side zero
    "x*a = 0;",
    "0 = x*b*c;",
    "x*a+x*b = 0;",
    # inside a quotient
    "x/a = x/b;",
    "x/(a+1) = 2*x/b;",
    "a*x/(x+1) = b*x/(x+1);",
    "x*a/c = x*b/c;",
    # fractional terms in x on both sides, formed without a question
    "3*x/(c+2)+3*c = 3*x+4*x/b;",
    "x/a+1 = x/b+2;",
    "2*x/(a-1) = x/(b+1)+c;",
    # factors free of x may still go
    "a*x+a*b = a*c;",
]


def names(text):
    out, cur = {}, ""
    for ch in text + " ":
        if ch.isalnum() or ch == "_":
            cur += ch
            continue
        if cur and not cur[0].isdigit() and ch != "(":
            out[cur] = sp.Symbol(cur)
        cur = ""
    return out


def parse(text, table):
    local = dict(table)
    local.update({"pow": sp.Pow, "exp": sp.exp, "sin": sp.sin, "cos": sp.cos, "log": sp.log,
                  "sqrt": sp.sqrt, "tan": sp.tan, "fabs": sp.Abs})
    return sp.sympify(text.replace("^", "**"), locals=local)


def check(cli, eq):
    out = subprocess.run([cli, "--json", "forming", "--vars", "x", eq], capture_output=True,
                         text=True, check=False)
    t = json.loads(out.stdout)
    if t["boxes"]:
        return "boxes: %s" % [b["text"] for b in t["boxes"]]
    lines = t["expression_data"][1:]
    if len(lines) != 3 or lines[1] != " = " or not lines[2].endswith(";"):
        return "lines: %s" % lines
    table = names(eq)
    x = table["x"]
    left, right = eq.rstrip(";").split("=")
    orig = parse(left, table) - parse(right, table)
    formed = parse(lines[0], table) - parse(lines[2][:-1], table)
    dens = [d for d in [sp.fraction(sp.together(orig))[1]] if d.has(x)]

    def solutions(expr):
        return [sp.simplify(s) for s in sp.solve(sp.Eq(expr, 0), x)]

    got = solutions(formed)
    for s in solutions(orig):
        if not any(sp.simplify(s - g) == 0 for g in got):
            return "formed %s = %s loses x = %s (has %s)" % (lines[0], lines[2], s, got)
        if sp.simplify(formed.subs(x, s)) != 0:
            return "x = %s does not solve the formed equation" % s
    want = solutions(orig)
    for g in got:
        if any(sp.simplify(g - s) == 0 for s in want):
            continue
        if not any(sp.simplify(d.subs(x, g)) == 0 for d in dens):
            return "formed %s = %s adds x = %s" % (lines[0], lines[2], g)
    return None


def main():
    cli = sys.argv[1]
    failed = 0
    for eq in CASES:
        err = check(cli, eq)
        if err:
            print("FAIL %s  %s" % (eq, err))
            failed += 1
        else:
            print("ok   %s" % eq)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
