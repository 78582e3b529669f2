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
import random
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

# Three and four fractions with a parameter in each denominator: their
# solutions in radicals are too large to compare, so these are checked at
# values of the parameters.
FRACTIONS = [
    "1/(x+a)+1/(x+b)+1/(x+c) = 1;",
    "1/(x+a)+1/(x+b)+1/(x+c)+1/(x+d) = 1;",
    "a/(x+b)-1/(x-c)+2/(x+1) = 0;",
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


def form(cli, eq):
    """Forming of eq for x through quenvor-cli: (failure, None) or (None, (the
    formed lines, the names, typed left - right, formed left - right))."""
    out = subprocess.run([cli, "--json", "forming", "--vars", "x", eq], capture_output=True,
                         text=True, check=False)
    t = json.loads(out.stdout)
    if t["boxes"]:
        return "boxes: %s" % [b["text"] for b in t["boxes"]], None
    lines = t["expression_data"][1:]
    if len(lines) != 3 or lines[1] != " = " or not lines[2].endswith(";"):
        return "lines: %s" % lines, None
    table = names(eq)
    left, right = eq.rstrip(";").split("=")
    orig = parse(left, table) - parse(right, table)
    formed = parse(lines[0], table) - parse(lines[2][:-1], table)
    return None, (lines, table, orig, formed)


def check(cli, eq):
    failure, result = form(cli, eq)
    if failure:
        return failure
    lines, table, orig, formed = result
    x = table["x"]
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


def random_fractions(rng, count):
    """A sum of count fractions k/(x+p) or k/(p*x+q) = r, the parameters being names."""
    params = ["a", "b", "c", "d"]
    terms = []
    for i in range(count):
        k = rng.choice(["1", "2", "3", params[(i + 1) % 4]])
        den = rng.choice(["x+%s" % params[i], "x-%s" % params[i], "%s*x+%d" % (params[i], rng.randint(1, 5))])
        terms.append("%s%s/(%s)" % ("" if not terms else rng.choice("+-"), k, den))
    return "".join(terms) + " = " + rng.choice(["1", "0", "a", "2*x"]) + ";"


def roots(poly):
    return [complex(r) for r in poly.nroots(n=30, maxsteps=200)]


def near(z, zs):
    return any(abs(z - w) <= 1e-9 * max(1.0, abs(z)) for w in zs)


def check_roots(cli, eq, rng):
    """The formed equation, at random rational values of the parameters, has the
    solution set sympy gives for the equation as typed, up to the zeros of its
    denominators."""
    failure, result = form(cli, eq)
    if failure:
        return failure
    lines, table, orig, formed = result
    x = table["x"]
    for _ in range(3):
        values = {v: sp.Rational(rng.randint(-20, 20), rng.randint(1, 7))
                  for k, v in table.items() if k != "x"}
        num, den = sp.fraction(sp.together(orig.subs(values)))
        pn, pf = sp.Poly(sp.expand(num), x), sp.Poly(sp.expand(formed.subs(values)), x)
        if pn.is_zero or pf.is_zero or sp.Poly(den, x).degree() < 1:
            continue
        # every denominator as typed: at its zeros the typed equation is
        # undefined, even where the values make it cancel against another
        holes = []
        for term in sp.Add.make_args(orig):
            d = sp.Poly(sp.expand(sp.fraction(sp.together(term))[1].subs(values)), x)
            if d.degree() >= 1:
                holes += roots(d)
        want = [z for z in roots(pn) if not near(z, holes)]
        got = roots(pf)
        for z in want:
            if not near(z, got):
                return "at %s: x = %s lost (formed %s = %s)" % (values, z, lines[0], lines[2])
        for z in got:
            if not near(z, want) and not near(z, holes):
                return "at %s: x = %s added (formed %s = %s)" % (values, z, lines[0], lines[2])
    return None


def main():
    cli = sys.argv[1]
    failed = 0
    rng = random.Random(20270104)
    cases = [(eq, check) for eq in CASES]
    cases += [(eq, check_roots) for eq in FRACTIONS]
    cases += [(random_fractions(rng, 3 + i % 2), check_roots) for i in range(24)]
    for eq, how in cases:
        err = how(cli, eq) if how is check else how(cli, eq, rng)
        if err:
            print("FAIL %s  %s" % (eq, err))
            failed += 1
        else:
            print("ok   %s" % eq, flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
