// SPDX-License-Identifier: GPL-3.0-or-later
// dlrslvd: one expression split at its top-level operator.
#include "core/dlrslvd.h"

#include <cstdint>
#include <cstdio>

#include "core/error_report.h"
#include "core/function_table.h"
#include "core/power_rewrite.h"
#include "core/text_util.h"

namespace qv {

namespace {

constexpr size_t max_index_groups = 1000;
constexpr size_t max_bracket_groups = 100;

bool allowed_char(char c) {
    constexpr std::string_view others = " #%&()*+,-./<>[]^_|~";
    return is_alnum(c) || (c != '\0' && others.find(c) != std::string_view::npos);
}

bool is_additive(char c) {
    return c == '+' || c == '-' || c == '|';
}
bool is_multiplicative(char c) {
    return c == '*' || c == '/' || c == '%' || c == '&' || c == '>' || c == '<' || c == '^' ||
           c == '~';
}
bool is_operator(char c) {
    return is_additive(c) || is_multiplicative(c);
}
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string hex_byte(unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(b));
    return buf;
}

// One element of the masked text: a character, or a group standing for many.
// Groups are never spelled out with "@0 " padding: their digits must not run
// into the text after them once blanks are gone ("(a)1" would read "$01").
enum class Kind : uint8_t { Plain, Index, Bracket, Call };

struct Unit {
    Kind kind = Kind::Plain;
    char c = '\0';               // the character of a plain unit
    bool exponent_sign = false;  // the sign of a literal's exponent, never an operator
    uint32_t ref = 0;            // ordinal of an index or bracket group
};

struct Span {
    size_t begin, end;
};

Unit plain_unit(char c) {
    Unit u;
    u.c = c;
    return u;
}

Unit group_unit(Kind kind, size_t ordinal) {
    Unit u;
    u.kind = kind;
    u.ref = static_cast<uint32_t>(ordinal);
    return u;
}

bool is_plain(const Unit& u, char c) {
    return u.kind == Kind::Plain && u.c == c;
}
bool plain_digit(const Unit& u) {
    return u.kind == Kind::Plain && is_digit(u.c);
}

class Splitter {
  public:
    Splitter(Engine& e, const std::string& rewritten) : e_(e), w_(rewritten) {}
    SolvedCode run(std::string& left, std::string& right, int& op);

  private:
    SolvedCode find_index_groups();
    SolvedCode mask_groups();
    SolvedCode mask_function_names();
    SolvedCode check_tokens();
    SolvedCode scan_number(size_t& i);
    SolvedCode split_call(std::string& left, std::string& right, int& op);
    std::string_view group_text(const Span& s) const {
        return std::string_view(w_).substr(s.begin, s.end - s.begin);
    }
    std::string text(size_t from, size_t to, bool masked) const;

    Engine& e_;
    const std::string& w_;  // the rewritten text; groups are spans of it
    std::vector<Span> index_groups_;
    std::vector<Span> bracket_groups_;
    std::vector<Unit> units_;  // the masked text at the top level
    bool function_seen_ = false;
};

// The masked text ("~$0*#4:1") or the text with every group put back.
std::string Splitter::text(size_t from, size_t to, bool masked) const {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        const Unit& u = units_[i];
        switch (u.kind) {
            case Kind::Plain:
                out += u.c;
                break;
            case Kind::Index:
                if (masked) {
                    out += '@' + std::to_string(u.ref);
                } else {
                    out += group_text(index_groups_[u.ref]);
                }
                break;
            case Kind::Bracket:
            case Kind::Call:
                if (masked) {
                    out += (u.kind == Kind::Bracket ? '$' : ':') + std::to_string(u.ref);
                } else {
                    out += group_text(bracket_groups_[u.ref]);
                }
                break;
        }
    }
    return out;
}

// name[index][index]... is one operand; all of them, leftmost first.
SolvedCode Splitter::find_index_groups() {
    const size_t n = w_.size();
    size_t i = 0;
    while (i < n) {
        const char c = w_[i];
        if (c == ']') return set_detail(e_, split_bad_syntax, "BRACKET '[' MISSING");
        if (c != '[') {
            ++i;
            continue;
        }
        size_t name = i;
        while (name > 0 && is_name_char(w_[name - 1]))
            --name;
        const bool named = name < i;
        if (named && is_digit(w_[name]))
            return set_detail(e_, split_bad_literal, "VARIBALE NAME CANNOT START BY NUMERIC");
        size_t open = i;
        while (true) {
            const size_t close = w_.find(']', open + 1);
            if (close == std::string::npos)
                return set_detail(e_, split_bad_syntax, "BRACKET ']' MISSING");
            if (std::string_view(w_).substr(open + 1, close - open - 1).find('[') !=
                std::string_view::npos)
                return set_detail(e_, split_bad_syntax,
                                  "INDEX VARIBALE(S) CANNOT CONTAIN INDEX VARIABLE(S)");
            if (!named && open == i && close == open + 1)
                return set_detail(e_, split_bad_syntax, "INDEX DOES NOT CONTAIN VALID VALUE");
            open = close + 1;
            if (open >= n || w_[open] != '[') break;
        }
        if (index_groups_.size() >= max_index_groups)
            return set_detail(e_, split_buffer_over, "INDEX REPLACE BUFFER SIZE OVER");
        index_groups_.push_back({name, open});
        i = open;
    }
    return SolvedCode{0};
}

// ( ... ) at the top level, leftmost first. Brackets around the whole text
// are dropped first, level by level; masking the index groups again for each
// level would find the same groups, so that is done once.
SolvedCode Splitter::mask_groups() {
    constexpr size_t unmatched = static_cast<size_t>(-1);
    const size_t n = w_.size();
    std::vector<size_t> match(n, unmatched);
    {
        std::vector<size_t> open;
        size_t g = 0;
        for (size_t i = 0; i < n;) {
            if (g < index_groups_.size() && index_groups_[g].begin == i) {
                i = index_groups_[g++].end;
                continue;
            }
            if (w_[i] == '(') {
                open.push_back(i);
            } else if (w_[i] == ')' && !open.empty()) {
                match[open.back()] = i;
                open.pop_back();
            }
            ++i;
        }
    }
    // A '(' never starts an index group, so lo and hi stay on group borders.
    size_t lo = 0, hi = n;  // [lo, hi)
    while (hi - lo >= 3 && w_[lo] == '(' && match[lo] == hi - 1) {
        ++lo;
        --hi;
    }
    size_t g = 0;
    while (g < index_groups_.size() && index_groups_[g].begin < lo)
        ++g;
    for (size_t i = lo; i < hi;) {
        if (g < index_groups_.size() && index_groups_[g].begin == i) {
            units_.push_back(group_unit(Kind::Index, g));
            i = index_groups_[g++].end;
            continue;
        }
        const char c = w_[i];
        if (c == ')') return set_detail(e_, split_bad_syntax, "BRACKET '(' MISSING");
        if (c != '(') {
            units_.push_back(plain_unit(c));
            ++i;
            continue;
        }
        const size_t close = match[i];
        if (close == unmatched || close >= hi)
            return set_detail(e_, split_bad_syntax, "BRACKET ')' MISSING");
        if (close == i + 1)
            return set_detail(e_, split_bad_syntax, "BRACKET PAIR DOES NOT CONTAIN VALID SEQUENCE");
        if (bracket_groups_.size() >= max_bracket_groups)
            return set_detail(e_, split_buffer_over, "BRACKET REPLACE BUFFER SIZE OVER");
        units_.push_back(group_unit(Kind::Bracket, bracket_groups_.size()));
        bracket_groups_.push_back({i, close + 1});
        i = close + 1;
        while (g < index_groups_.size() && index_groups_[g].begin < i)
            ++g;
    }
    return SolvedCode{0};
}

// NAME$n -> #number:n. A name that already is "#number" stays as written.
SolvedCode Splitter::mask_function_names() {
    std::vector<Unit> out;
    out.reserve(units_.size());
    for (Unit u : units_) {
        if (u.kind == Kind::Bracket && !out.empty() && out.back().kind == Kind::Plain &&
            is_alnum(out.back().c)) {
            size_t name = out.size();
            while (name > 0 && out.size() - name <= function_name_keep &&
                   out[name - 1].kind == Kind::Plain &&
                   (is_alnum(out[name - 1].c) || out[name - 1].c == '#'))
                --name;
            if (out.size() - name > function_name_keep)
                return set_detail(e_, split_name_over, "FUNCTION NAME OVER");
            std::string spelled;
            for (size_t k = name; k < out.size(); ++k)
                spelled += out[k].c;
            if (spelled[0] != '#') {
                const int number = fncchk(spelled);
                if (number == fn_unknown)
                    return set_detail(e_, split_unknown_function, "UNKNOWN FUNCTION :" + spelled);
                out.resize(name);
                for (char c : "#" + std::to_string(number))
                    out.push_back(plain_unit(c));
            }
            u.kind = Kind::Call;
            u.c = ':';
        }
        out.push_back(u);
    }
    units_ = std::move(out);
    return SolvedCode{0};
}

// digits [. digits] [e|E [+|-] digits], or 0x and hexadecimal digits.
SolvedCode Splitter::scan_number(size_t& i) {
    const size_t n = units_.size();
    if (is_plain(units_[i], '0') && i + 1 < n && is_plain(units_[i + 1], 'x')) {
        i += 2;
        while (i < n && units_[i].kind == Kind::Plain && is_hex_digit(units_[i].c))
            ++i;
        return SolvedCode{0};
    }
    bool dot = false;
    while (i < n && units_[i].kind == Kind::Plain) {
        const char c = units_[i].c;
        if (is_digit(c)) {
            ++i;
        } else if (c == '.') {
            if (dot) return set_detail(e_, split_bad_number, "DECIMAL DUPLICATED");
            if (i + 1 >= n || !plain_digit(units_[i + 1]))
                return set_detail(e_, split_bad_number, "NOT NUMBER AFTER DECIMAL");
            dot = true;
            ++i;
        } else if (c == 'e' || c == 'E') {
            ++i;
            if (i < n && (is_plain(units_[i], '+') || is_plain(units_[i], '-'))) {
                units_[i].exponent_sign = true;
                ++i;
            }
            if (i >= n || !plain_digit(units_[i]))
                return set_detail(e_, split_bad_number, "INVALID EXPONENT");
            while (i < n && plain_digit(units_[i]))
                ++i;
            return SolvedCode{0};
        } else {
            break;
        }
    }
    return SolvedCode{0};
}

// Operands and operators must alternate: "+ - ~" may lead, nothing may trail.
SolvedCode Splitter::check_tokens() {
    const size_t n = units_.size();
    bool operand_due = true;
    size_t i = 0;
    while (i < n) {
        const Unit& u = units_[i];
        if (!operand_due) {
            if (u.kind != Kind::Plain || !is_operator(u.c))
                return set_detail(e_, split_bad_syntax, "OPERATOR NOT FOUND");
            if (++i == n) return set_detail(e_, split_bad_syntax, "OPERAND NOT FOUND");
            operand_due = true;
            continue;
        }
        if (u.kind == Kind::Index || u.kind == Kind::Bracket) {
            ++i;
        } else if (u.kind == Kind::Call) {
            return set_detail(e_, split_bad_syntax, "OPERATOR NOT FOUND");
        } else if (is_digit(u.c) || u.c == '.') {
            if (SolvedCode r = scan_number(i); failed(r)) return r;
        } else if (is_alpha(u.c) || u.c == '_') {
            ++i;
            while (i < n && units_[i].kind == Kind::Plain &&
                   (is_alnum(units_[i].c) || units_[i].c == '_'))
                ++i;
        } else if (u.c == '#') {
            function_seen_ = true;
            ++i;
            while (i < n && plain_digit(units_[i]))
                ++i;
            if (i < n && units_[i].kind == Kind::Call) ++i;
        } else if (is_operator(u.c)) {
            if (i != 0 || !(u.c == '+' || u.c == '-' || u.c == '~'))
                return set_detail(e_, split_bad_syntax, "OPERAND NOT FOUND");
            if (++i == n) return set_detail(e_, split_bad_syntax, "OPERAND NOT FOUND");
            continue;
        } else {
            return set_detail(e_, split_bad_syntax, "OPERATOR NOT FOUND");
        }
        operand_due = false;
    }
    return SolvedCode{0};
}

// The text is one call: '#', its number, its brackets.
SolvedCode Splitter::split_call(std::string& left, std::string& right, int& op) {
    const size_t n = units_.size();
    bool call = n >= 3 && is_plain(units_[0], '#') && units_[n - 1].kind == Kind::Call;
    for (size_t i = 1; call && i + 1 < n; ++i)
        call = plain_digit(units_[i]);
    // A bare "#4" has no argument list to count.
    if (!call) return set_detail(e_, split_bad_arguments, "ARGUMENT UNMATCH");
    const int number = std::stoi(text(1, n - 1, false));
    const std::string_view group = group_text(bracket_groups_[units_[n - 1].ref]);
    std::string args(group.substr(1, group.size() - 2));
    const int count = 1 + static_cast<int>(argument_commas(args).size());
    if (count != function_arity(number))
        return set_detail(e_, split_bad_arguments, "ARGUMENT UNMATCH");
    left = std::move(args);
    right = "#" + std::to_string(number);
    op = count;
    return split_function;
}

SolvedCode Splitter::run(std::string& left, std::string& right, int& op) {
    if (SolvedCode r = find_index_groups(); failed(r)) return r;
    if (SolvedCode r = mask_groups(); failed(r)) return r;
    if (SolvedCode r = mask_function_names(); failed(r)) return r;
    if (SolvedCode r = check_tokens(); failed(r)) return r;

    size_t additive = 0, multiplicative = 0;
    bool has_additive = false, has_multiplicative = false;
    while (true) {
        has_additive = has_multiplicative = false;
        for (size_t i = 0; i < units_.size(); ++i) {
            const Unit& u = units_[i];
            if (u.kind != Kind::Plain || u.exponent_sign) continue;
            if (is_additive(u.c)) {
                additive = i;
                has_additive = true;
            } else if (is_multiplicative(u.c)) {
                multiplicative = i;
                has_multiplicative = true;
            }
        }
        if (has_multiplicative && multiplicative == 0) {
            e_.host.set_status_label("Illegal Process at OPERATOR");
            return set_detail(e_, split_bad_operator, text(0, units_.size(), true));
        }
        // "-(a+b)*c" is read as "-1*(a+b)*c".
        if (has_additive && additive == 0 && units_[0].c == '-' && units_.size() > 1 &&
            units_[1].kind == Kind::Bracket) {
            units_.insert(units_.begin() + 1, {plain_unit('1'), plain_unit('*')});
            continue;
        }
        break;
    }

    if (has_additive || has_multiplicative) {
        const size_t at = has_additive ? additive : multiplicative;
        left = text(0, at, false);
        right = text(at + 1, units_.size(), false);
        op = static_cast<unsigned char>(units_[at].c);
        return split_binary;
    }
    if (function_seen_) return split_call(left, right, op);
    left = text(0, units_.size(), false);
    return split_operand;
}

}  // namespace

std::vector<size_t> argument_commas(std::string_view args) {
    std::vector<size_t> commas;
    int depth = 0;
    bool in_index = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (in_index) {
            in_index = c != ']';
        } else if (c == '[') {
            in_index = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            commas.push_back(i);
        }
    }
    return commas;
}

std::string describe_char(std::string_view text, size_t pos) {
    if (pos >= text.size()) return {};
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(pos);
    if (b >= 0x20 && b < 0x7F) return std::string(1, static_cast<char>(b));
    if (b < 0x80) return hex_byte(b);
    // Well-formed UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF.
    const size_t len = utf8_char_length(text, pos);
    if (len == 0) return hex_byte(b);
    // U+0080..U+009F are controls: as invisible as the ASCII ones.
    if (b == 0xC2 && byte(pos + 1) < 0xA0) return hex_byte(b) + hex_byte(byte(pos + 1));
    return std::string(text.substr(pos, len));
}

SolvedCode dlrslvd(Engine& e, std::string& text, std::string& left, std::string& right, int& op) {
    left.clear();
    right.clear();
    op = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!allowed_char(text[i])) {
            return set_detail(e, split_bad_literal, describe_char(text, i) + " is ILLEGAL LITERAL");
        }
    }
    delsp_f(text);
    std::string rewritten = text;
    if (SolvedCode r = power_rewrite(e, rewritten); failed(r)) return r;
    Splitter splitter(e, rewritten);
    return splitter.run(left, right, op);
}

}  // namespace qv
