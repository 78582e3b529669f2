// SPDX-License-Identifier: GPL-3.0-or-later
// Colour spans of expression-data lines by the rules of get_stmt, cut_stmt and
// the keyword search of anlys_syn.
#include "script/seq_lexer.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/unit_suffix.h"
#include "script/get_stmt.h"
#include "script/stmt_table.h"
#include "script/stmt_text.h"

namespace qv {

namespace {

// The end mark, a keyword with nothing that must follow it.
constexpr std::string_view end_marks[] = {"end-of-seq", "END-OF-SEQ"};

// ASCII letters and digits, '_', and every byte of a UTF-8 sequence: what a
// name in the text may hold.
bool is_alnum_underscore_or_utf8(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

// Where the analysis takes a keyword as one: at the start of a statement or
// after a blank (the keyword rule), after a bracket or brace that a parser
// before it has blanked, and read and sigma, which assign, also after "=".
bool keyword_place(std::string_view text, size_t pos, StmtKind kind) {
    if (pos == 0) return true;
    const char b = text[pos - 1];
    if (is_blank(b) || b == '{' || b == '}' || b == ';' || b == ')') return true;
    return b == '=' && (kind == k_read || kind == k_sigma);
}

// The length of the keyword at pos with what must follow it, as the statement
// table searches it: "(" directly or after one blank (anlys_syn drops one
// blank before a "("), goto a blank, the end mark nothing. 0 when none stands
// there.
size_t keyword_at(std::string_view text, size_t pos) {
    for (const StmtDecl& s : stmt_decls()) {
        for (const std::string_view searched : {s.lower, s.upper}) {
            const std::string_view kw = searched.substr(0, searched.size() - 1);
            const char follow = searched.back();
            if (text.substr(pos, kw.size()) != kw || !keyword_place(text, pos, s.kind)) continue;
            const size_t after = pos + kw.size();
            if (after < text.size() && text[after] == follow) return kw.size();
            if (follow == '(' && after + 1 < text.size() && text[after] == ' ' &&
                text[after + 1] == '(')
                return kw.size();
        }
    }
    for (const std::string_view kw : end_marks)
        if (text.substr(pos, kw.size()) == kw && keyword_place(text, pos, k_expr)) return kw.size();
    return 0;
}

// A number at pos (not inside a name): digits with an optional fraction and
// exponent and one unit suffix letter, or a hexadecimal 0x text.
size_t number_at(std::string_view text, size_t pos) {
    if (pos > 0 && (is_alnum_underscore_or_utf8(text[pos - 1]) || text[pos - 1] == '.')) return 0;
    const auto digit = [&](size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
    };
    size_t i = pos;
    if (!digit(i) && !(text[i] == '.' && digit(i + 1))) return 0;
    if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        size_t j = i + 2;
        while (j < text.size() && std::isxdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j > i + 2) return j - pos;
    }
    while (digit(i))
        ++i;
    if (i < text.size() && text[i] == '.') {
        if (!digit(i + 1)) return 0;  // "5." is refused: no digit after the point
        ++i;
        while (digit(i))
            ++i;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (digit(j)) {
            i = j;
            while (digit(i))
                ++i;
        }
    }
    // A letter goes on: 2x, and also 4.7k, which only a parameter value
    // reads with its unit suffix; a statement refuses it.
    if (i < text.size() && is_alnum_underscore_or_utf8(text[i])) return 0;
    return i - pos;
}

void add(std::vector<SeqSpan>& spans, size_t start, size_t end, SeqSpanKind kind) {
    if (end > start) spans.push_back({start, end - start, kind});
}

// Quoted texts are opaque to the reader's searches; a '"' that is never
// closed opens none. The index past the string opening at i, or i.
size_t past_string(std::string_view text, size_t i) {
    if (text[i] != '"') return i;
    const size_t q = closing_quote(text, i);
    return q == std::string_view::npos ? i : q;
}

// The reader's comment: the first '#' outside quoted texts.
size_t comment_start(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (const size_t q = past_string(line, i); q != i) {
            i = q - 1;
        } else if (line[i] == '#') {
            return i;
        }
    }
    return std::string_view::npos;
}

// The first ':' of the statement outside quotes and brackets: the label's end.
size_t label_end(std::string_view text, size_t from) {
    int depth = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (const size_t q = past_string(text, i); q != i) {
            i = q - 1;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ':' && depth == 0) {
            return i;
        } else if (c == ';' || c == '{' || c == '}') {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

// Keywords, strings, numbers and a label of the statement text text[0, end).
// label_from: where a statement starts on this line (npos: none does).
void classify_statement(std::string_view text, size_t end, size_t label_from,
                        std::vector<SeqSpan>& spans) {
    text = text.substr(0, end);
    size_t i = 0;
    if (label_from != std::string_view::npos) {
        const size_t first = text.find_first_not_of(" \t", label_from);
        const size_t colon = first == std::string_view::npos ? first : label_end(text, first);
        if (colon != std::string_view::npos && colon > first) {
            add(spans, first, colon + 1, SeqSpanKind::label);
            i = colon + 1;
        }
    }
    while (i < text.size()) {
        if (const size_t q = past_string(text, i); q != i) {
            add(spans, i, q, SeqSpanKind::string);
            i = q;
        } else if (const size_t k = keyword_at(text, i); k > 0) {
            add(spans, i, i + k, SeqSpanKind::keyword);
            i += k;
        } else if (const size_t n = number_at(text, i); n > 0) {
            add(spans, i, i + n, SeqSpanKind::number);
            i += n;
        } else if (is_alnum_underscore_or_utf8(text[i])) {
            while (i < text.size() && is_alnum_underscore_or_utf8(text[i]))
                ++i;
        } else {
            ++i;
        }
    }
}

// Where get_stmt ends its use of the line: the statement part [0, stmt_end),
// and the comment from hash. Updates the state as the reader would.
struct LineCut {
    size_t stmt_end = 0;
    size_t hash = std::string_view::npos;
    bool begins = false;  // a statement starts on this line
};

LineCut cut_line(Engine& e, std::string_view line, SeqLineState& state) {
    LineCut c;
    c.hash = comment_start(line);
    std::string work(line.substr(0, c.hash));
    std::replace(work.begin(), work.end(), '\t', ' ');
    if (!state.open) state = SeqLineState{};
    c.begins = !state.started;
    StmtCut cut;
    cut.src = work;
    cut.size = e.settings.rd_buf;
    cut.paren = state.paren;
    cut.brace = state.brace;
    cut.blk = state.blk;
    const StmtCode r = cut_stmt(e, cut);
    state.paren = cut.paren;
    state.brace = cut.brace;
    state.blk = cut.blk;
    const size_t idx = cut.idx;
    if (r == cut_done) {
        c.stmt_end = idx;
        state = SeqLineState{};
        return c;
    }
    if (r == cut_ran_out) {
        c.stmt_end = work.size();
        state.open = true;
        state.started = state.started || work.find_first_not_of(' ') != std::string::npos;
        return c;
    }
    // A reading error ends the run here; nothing after it is read.
    c.stmt_end = std::min(idx, work.size());
    state = SeqLineState{};
    return c;
}

}  // namespace

std::vector<SeqSpan> classify_seq_line(Engine& e, std::string_view line, SeqLineState& state) {
    std::vector<SeqSpan> spans;
    const LineCut c = cut_line(e, line, state);
    classify_statement(line, c.stmt_end, c.begins ? 0 : std::string_view::npos, spans);
    const size_t rest = c.hash == std::string_view::npos ? line.size() : c.hash;
    const size_t unread = line.find_first_not_of(" \t", c.stmt_end);
    if (unread != std::string_view::npos && unread < rest)
        add(spans, unread, line.find_last_not_of(" \t", rest - 1) + 1, SeqSpanKind::unread);
    if (c.hash != std::string_view::npos) add(spans, c.hash, line.size(), SeqSpanKind::comment);
    return spans;
}

std::vector<SeqSpan> classify_expr_box(std::string_view text) {
    std::vector<SeqSpan> spans;
    const size_t semi = text.find(';');
    classify_statement(text, semi == std::string_view::npos ? text.size() : semi,
                       std::string_view::npos, spans);
    if (semi != std::string_view::npos) add(spans, semi + 1, text.size(), SeqSpanKind::unread);
    return spans;
}

std::vector<SeqSpan> classify_param_line(std::string_view line) {
    std::vector<SeqSpan> spans;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return spans;
    const size_t from = line.find_first_not_of(" \t", eq + 1);
    if (from == std::string_view::npos) return spans;
    const size_t to = line.find_last_not_of(" \t") + 1;
    std::string out;
    if (ok(calcss(without_blanks(line.substr(from, to - from)), out, 64)))
        add(spans, from, to, SeqSpanKind::number);
    return spans;
}

bool seq_line_has_statement(Engine& e, std::string_view line, const SeqLineState& state) {
    SeqLineState s = state;
    const LineCut c = cut_line(e, line, s);
    return line.substr(0, c.stmt_end).find_first_not_of(" \t;") != std::string_view::npos;
}

}  // namespace qv
