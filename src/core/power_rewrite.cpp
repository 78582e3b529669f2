// SPDX-License-Identifier: GPL-3.0-or-later
// "base**exponent" rewritten into "POW(base,exponent)".
#include "core/power_rewrite.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/error_report.h"
#include "core/text_util.h"

namespace qv {

namespace {

// Where a base stops: at every operator, since '**' binds tighter than all of
// them ("7%3**2" is 7%9), at an argument comma ("POW(2,3**2)") and at the
// start of a group or an index.
bool is_delimiter(char c) {
    switch (c) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '&':
        case '<':
        case '>':
        case '^':
        case '~':
        case '|':
        case ',':
        case '(':
        case '[':
            return true;
        default:
            return false;
    }
}

// The text being rewritten, as a linked list: "POW(" goes in front of a base
// in constant time, and the '(' of a base in brackets is known without a scan,
// so "((a)**2)**2 ..." nested 100,000 deep costs no more than a flat text.
class PowerText {
  public:
    using Node = uint32_t;
    static constexpr Node none = 0;  // also the head sentinel

    PowerText() : c_(1, '\0'), prev_(1, none), next_(1, none), popped_(1, none) {}

    bool empty() const { return tail_ == none; }
    char last() const { return c_[tail_]; }
    Node tail() const { return tail_; }
    Node prev(Node n) const { return prev_[n]; }
    Node next(Node n) const { return next_[n]; }
    char at(Node n) const { return c_[n]; }
    bool first(Node n) const { return prev_[n] == none; }

    Node open_of_tail() const { return open_of_tail_; }
    Node last_delimiter() const { return last_delimiter_; }
    bool close_after_delimiter() const { return close_after_delimiter_; }

    void append(char c) {
        const Node n = make(c);
        prev_[n] = tail_;
        next_[tail_] = n;
        tail_ = n;
        open_of_tail_ = none;
        if (c == '(') {
            open_.push_back(n);
        } else if (c == ')') {
            close_after_delimiter_ = true;
            open_of_tail_ = close(n);
        }
        if (is_delimiter(c)) {
            last_delimiter_ = n;
            close_after_delimiter_ = false;
        }
    }

    // "POW(" in front of base; it is the last delimiter unless the base holds
    // one. When the base holds brackets (only a malformed one can: "x)2**3"),
    // which '(' each of them closes is worked out again.
    void insert_pow(Node base, bool base_has_bracket, bool base_has_delimiter) {
        if (base_has_bracket) {
            for (Node n = tail_;; n = prev_[n]) {
                if (c_[n] == ')' && popped_[n] != none) open_.push_back(popped_[n]);
                if (c_[n] == '(') open_.pop_back();
                if (n == base) break;
            }
        }
        Node bracket = none;
        for (char c : std::string_view("POW(")) {
            const Node n = make(c);
            prev_[n] = prev_[base];
            next_[n] = base;
            next_[prev_[base]] = n;
            prev_[base] = n;
            bracket = n;
        }
        open_.push_back(bracket);
        if (base_has_bracket) {
            for (Node n = base;; n = next_[n]) {
                if (c_[n] == '(') open_.push_back(n);
                if (c_[n] == ')') close(n);
                if (n == tail_) break;
            }
        }
        if (!base_has_delimiter) last_delimiter_ = bracket;
    }

    std::string str() const {
        std::string s;
        s.reserve(c_.size());
        for (Node n = next_[none]; n != none; n = next_[n])
            s += c_[n];
        return s;
    }

  private:
    Node make(char c) {
        c_.push_back(c);
        prev_.push_back(none);
        next_.push_back(none);
        popped_.push_back(none);
        return static_cast<Node>(c_.size() - 1);
    }
    // The ')' at n closes the last open '(' (none if there is none).
    Node close(Node n) {
        popped_[n] = open_.empty() ? none : open_.back();
        if (!open_.empty()) open_.pop_back();
        return popped_[n];
    }

    std::vector<char> c_;
    std::vector<Node> prev_, next_;
    std::vector<Node> popped_;  // for a ')': the '(' it closes
    Node tail_ = none;
    std::vector<Node> open_;              // unmatched '(' in text order
    Node open_of_tail_ = none;            // the '(' of a ')' standing last
    Node last_delimiter_ = none;          // last delimiter in the text
    bool close_after_delimiter_ = false;  // a ')' stands after it
};

using Node = PowerText::Node;

// Where the base ends: after the last delimiter before `from`, or at the start.
Node after_delimiter_before(const PowerText& t, Node from) {
    Node d = t.prev(from);
    while (d != PowerText::none && !is_delimiter(t.at(d)))
        d = t.prev(d);
    return t.next(d);
}

bool has_bracket(const PowerText& t, Node base) {
    for (Node n = t.tail();; n = t.prev(n)) {
        if (t.at(n) == '(' || t.at(n) == ')') return true;
        if (n == base) return false;
    }
}

// Puts "POW(" in front of the base that ends the text (the "**" follows it).
// The base of a number may be a literal with an exponent sign: in "1.5e-3**2"
// the whole literal is the base, in "x1e-3**2" only the 3.
SolvedCode mark_base(Engine& e, PowerText& t) {
    const char last = t.last();
    if (last == ')') {
        // A function name in front of the bracket is not part of the base.
        const Node open = t.open_of_tail();
        if (open == PowerText::none)
            return set_detail(e, power_invalid, "INVALID 'POWER' EXPRESSION WITH ( )");
        t.insert_pow(open, false, true);
        return SolvedCode{0};
    }
    if (last == ']') {
        // Back over the whole chain of index groups ("m[i+1][j]"), then the name.
        Node j = t.tail();
        while (true) {
            while (!t.first(j) && t.at(j) != '[')
                j = t.prev(j);
            if (!t.first(j) && t.at(t.prev(j)) == ']') {
                j = t.prev(j);
                continue;
            }
            break;
        }
        const Node base = after_delimiter_before(t, j);
        bool has_delimiter = false;
        for (Node n = t.tail();; n = t.prev(n)) {
            has_delimiter = has_delimiter || n == t.last_delimiter();
            if (n == base) break;
        }
        t.insert_pow(base, has_bracket(t, base), has_delimiter);
        return SolvedCode{0};
    }
    if (is_alpha(last)) {
        if (t.close_after_delimiter())
            return set_detail(e, power_invalid, "INVALID 'POWER' EXPRESSION WITH PARAMETER");
        t.insert_pow(t.next(t.last_delimiter()), false, false);
        return SolvedCode{0};
    }
    if (!is_digit(last)) return set_detail(e, power_illegal, "ILLEGAL 'POWER' EXPRESSION");

    const Node d = t.last_delimiter();
    const char found = d != PowerText::none ? t.at(d) : '\0';
    if ((found == '+' || found == '-') && !t.first(d) &&
        (t.at(t.prev(d)) == 'e' || t.at(t.prev(d)) == 'E')) {
        Node mantissa = t.prev(d);  // moves to the mantissa's first character
        bool digit_seen = false;
        while (!t.first(mantissa) &&
               (is_digit(t.at(t.prev(mantissa))) || t.at(t.prev(mantissa)) == '.')) {
            mantissa = t.prev(mantissa);
            digit_seen = digit_seen || is_digit(t.at(mantissa));
        }
        if (digit_seen) {
            if (!t.first(mantissa) && is_name_char(t.at(t.prev(mantissa)))) {
                // "x1e-3": a binary minus
                t.insert_pow(t.next(d), t.close_after_delimiter(), false);
                return SolvedCode{0};
            }
            const Node base = after_delimiter_before(t, mantissa);
            const Node before = t.prev(base);
            if (before != PowerText::none && t.first(before) &&
                (t.at(before) == '*' || t.at(before) == '/'))
                return set_detail(e, power_invalid, "INVALID 'POWER' EXPRESSION IN NUMERIC");
            t.insert_pow(base, has_bracket(t, base), true);
            return SolvedCode{0};
        }
    }
    if (d != PowerText::none && t.first(d) && (found == '*' || found == '/'))
        return set_detail(e, power_invalid, "INVALID 'POWER' EXPRESSION IN NUMERIC");
    t.insert_pow(t.next(d), t.close_after_delimiter(), false);
    return SolvedCode{0};
}

// For each '(' of text the position of its ')', or npos when it is not closed.
std::vector<size_t> closing_brackets(std::string_view text) {
    std::vector<size_t> close(text.size(), std::string_view::npos);
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')' && !open.empty()) {
            close[open.back()] = i;
            open.pop_back();
        }
    }
    return close;
}

// exponent -> number | name {index} | name "(" arguments ")" | "(" expression ")"
// Where the exponent that starts at `from` ends: one whole operand, so that
// "2**SQRT(4+5)" takes the call and "2**3%2" only the 3. A group that is
// never closed runs to the end, where the parser reports it. Returns `from`
// when no operand starts there.
size_t exponent_end(std::string_view text, size_t from, const std::vector<size_t>& close) {
    const size_t n = text.size();
    auto after_group = [&](size_t open) {
        return close[open] == std::string_view::npos ? n : close[open] + 1;
    };
    if (from >= n) return from;
    const char c = text[from];
    if (c == '(') return after_group(from);
    if (is_digit(c) || c == '.') {
        // A sign belongs to the literal only after the 'e' of a decimal
        // mantissa: "1.5e-3" is one number, "0x1e-3" is 0x1e minus 3.
        bool decimal = true;  // only digits and '.' so far
        size_t j = from;
        while (j < n && (is_alnum(text[j]) || text[j] == '.' || text[j] == '_')) {
            const char d = text[j++];
            if ((d == 'e' || d == 'E') && decimal && j < n && (text[j] == '+' || text[j] == '-'))
                ++j;
            if (!is_digit(d) && d != '.') decimal = false;
        }
        return j;
    }
    if (is_alpha(c) || c == '_' || c == '#') {
        size_t j = from + 1;
        while (j < n && (is_alnum(text[j]) || text[j] == '_'))
            ++j;
        if (j < n && text[j] == '(') return after_group(j);
        while (j < n && text[j] == '[') {
            const size_t k = text.find(']', j);
            if (k == std::string_view::npos) return n;
            j = k + 1;
        }
        return j;
    }
    return from;
}

}  // namespace

SolvedCode power_rewrite(Engine& e, std::string& text) {
    if (text.find("**") == std::string::npos) return SolvedCode{0};
    const std::vector<size_t> close = closing_brackets(text);
    PowerText t;
    // Ends of the exponents being copied, innermost last: an exponent may hold
    // powers of its own ("2**(3**2)"), which are rewritten as they come.
    std::vector<size_t> ends;
    size_t i = 0;
    auto copy_to = [&](size_t to) {
        while (!ends.empty() && ends.back() <= to) {
            for (; i < ends.back(); ++i)
                t.append(text[i]);
            t.append(')');
            ends.pop_back();
        }
        for (; i < to; ++i)
            t.append(text[i]);
    };
    while (true) {
        const size_t q = text.find("**", i);
        if (q == std::string::npos) break;
        copy_to(q);
        if (t.empty()) return set_detail(e, power_invalid, "INVALID 'POWER' EXPRESSION : 1");
        const size_t from = q + 2;
        size_t to = exponent_end(text, from, close);
        // Only a malformed text ("a[2**(3]") reaches past the exponent around it.
        if (!ends.empty()) to = std::min(to, ends.back());
        if (to <= from)
            return set_detail(e, power_invalid, "INVALID 'POWER' EXPRESSION : MISSING POWER");
        if (SolvedCode r = mark_base(e, t); failed(r)) return r;
        t.append(',');
        ends.push_back(to);
        i = from;
    }
    copy_to(text.size());
    text = t.str();
    return SolvedCode{0};
}

}  // namespace qv
