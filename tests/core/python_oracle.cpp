// SPDX-License-Identifier: GPL-3.0-or-later
// Runs python3 once per batch of expressions and reads its answers back.
#include "python_oracle.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qv::testing {

namespace {

// Numbers become instances of F, whose operators and functions behave as the
// engine's: '%' is fmod, '**' is pow, and with rounding every result is cut to
// 14 significant digits. A value that is not finite raises OverflowError, as
// the engine refuses it.
constexpr const char* oracle_script = R"PY(
import ast, math, sys

ROUND = sys.argv[2] == "1"

def r(v):
    v = float(v)
    if math.isinf(v) or math.isnan(v):
        raise OverflowError("not finite")
    return F(float("%.13e" % v)) if ROUND else F(v)

class F(float):
    def __add__(a, b): return r(float(a) + float(b))
    def __radd__(a, b): return r(float(b) + float(a))
    def __sub__(a, b): return r(float(a) - float(b))
    def __rsub__(a, b): return r(float(b) - float(a))
    def __mul__(a, b): return r(float(a) * float(b))
    def __rmul__(a, b): return r(float(b) * float(a))
    def __truediv__(a, b): return r(float(a) / float(b))
    def __rtruediv__(a, b): return r(float(b) / float(a))
    def __mod__(a, b): return r(math.fmod(float(a), float(b)))
    def __rmod__(a, b): return r(math.fmod(float(b), float(a)))
    def __pow__(a, b): return r(math.pow(float(a), float(b)))
    def __rpow__(a, b): return r(math.pow(float(b), float(a)))
    def __neg__(a): return F(-float(a))
    def __pos__(a): return a

def rootn(x, n):
    if x < 0:
        if n == int(n) and int(n) % 2 != 0:
            return -((-x) ** (1.0 / n))
        raise ValueError("no real root")
    if x == 0:
        return 0.0
    if n == 0:
        return 1.0
    return x ** (1.0 / n)

def literal(v):
    if math.isinf(v):
        raise OverflowError("not finite")
    return F(v)

def fn(f):
    return lambda *a: r(f(*[float(x) for x in a]))

names = {
    "ABS": fn(math.fabs), "COS": fn(math.cos), "EXP": fn(math.exp), "LOG": fn(math.log),
    "SIN": fn(math.sin), "TAN": fn(math.tan), "ACOS": fn(math.acos), "ASIN": fn(math.asin),
    "ATAN": fn(math.atan), "SQRT": fn(math.sqrt), "LOG10": fn(math.log10),
    "POW": fn(math.pow), "ROOTN": fn(rootn), "PAI": fn(lambda x: x * 3.141592653589793),
    "literal": literal,
}

class Numbers(ast.NodeTransformer):
    def visit_Constant(self, node):
        if isinstance(node.value, (int, float)):
            return ast.Call(ast.Name("literal", ast.Load()), [ast.Constant(float(node.value))], [])
        return node

for line in open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1]:
    try:
        tree = ast.fix_missing_locations(Numbers().visit(ast.parse(line, mode="eval")))
        v = eval(compile(tree, "<oracle>", "eval"), {"__builtins__": {}}, names)
        v = float(v)
        if math.isinf(v) or math.isnan(v):
            raise OverflowError("not finite")
        print("ok", repr(v))
    except Exception as ex:
        print("err", type(ex).__name__)
)PY";

std::string temp_path(const char* stem) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/" + stem + "XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) return {};
    close(fd);
    return path;
}

}  // namespace

std::vector<OracleValue> python_values(const std::vector<std::string>& texts, Rounding rounding) {
    const std::string script = temp_path("qv_oracle_py");
    const std::string input = temp_path("qv_oracle_in");
    if (script.empty() || input.empty()) return {};
    std::ofstream(script) << oracle_script;
    {
        std::ofstream in(input);
        for (const auto& t : texts)
            in << t << '\n';
    }
    const std::string command = "/usr/bin/python3 " + script + " " + input + " " +
                                (rounding == Rounding::fourteen_sig ? "1" : "0") + " 2>/dev/null";
    std::vector<OracleValue> values;
    if (FILE* p = popen(command.c_str(), "r")) {
        std::string out;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int status = pclose(p);
        std::istringstream lines(out);
        std::string kind, rest;
        while (status == 0 && lines >> kind >> rest) {
            OracleValue v;
            v.ok = kind == "ok";
            if (v.ok) {
                std::from_chars(rest.data(), rest.data() + rest.size(), v.value);
            } else {
                v.error = rest;
            }
            values.push_back(v);
        }
        if (status != 0 || values.size() != texts.size()) values.clear();
    }
    std::remove(script.c_str());
    std::remove(input.c_str());
    return values;
}

}  // namespace qv::testing
