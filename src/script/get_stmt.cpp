// SPDX-License-Identifier: GPL-3.0-or-later
// get_stmt and cut_stmt: the next statement read from the expression data.
#include "script/get_stmt.h"

#include <algorithm>
#include <array>

#include "core/error_report.h"
#include "script/stmt_text.h"

namespace qv {

namespace {

// Watches the blank-free text copied so far for the first "for(" and "FOR(":
// a ';' inside parentheses belongs to a for() header only when the keyword
// opens the statement or follows ';', '{' or '}'. The first occurrence of a
// keyword never moves once seen, so each '(' needs only the last few
// characters, not a new search of the whole text.
class ForHeaderScan {
  public:
    void add(char c) {
        if (is_blank(c)) return;
        for (size_t i = 0; i + 1 < tail_.size(); ++i)
            tail_[i] = tail_[i + 1];
        tail_.back() = c;
        ++count_;
        if (c == '(') {
            check("for(", lower_);
            check("FOR(", upper_);
        }
    }
    bool on() const { return lower_.seen ? lower_.accepted : (upper_.seen && upper_.accepted); }

  private:
    struct First {
        bool seen = false;
        bool accepted = false;
    };
    void check(std::string_view kw, First& f) {
        if (f.seen || count_ < kw.size()) return;
        if (std::string_view(tail_.data() + 1, 4) != kw) return;
        f.seen = true;
        const char before = tail_[0];
        f.accepted = count_ == kw.size() || before == ';' || before == '{' || before == '}';
    }

    std::array<char, 5> tail_{};  // the last five non-blank characters
    size_t count_ = 0;
    First lower_, upper_;
};

}  // namespace

StmtCode cut_stmt(Engine&, StmtCut& cut) {
    const std::string_view src = cut.src;
    size_t& idx = cut.idx;
    std::string& out = cut.out;
    const int size = cut.size;
    int& paren = cut.paren;
    int& brace = cut.brace;
    int& blk = cut.blk;
    out.clear();
    if (src.empty()) return cut_ran_out;
    if (idx >= src.size()) return cut_at_end;

    ForHeaderScan scan;
    bool for_header = false;
    size_t units = 0;
    const size_t limit = size > 1 ? static_cast<size_t>(size - 1) : 0;
    // A quoted string is copied as it stands: its brackets, braces and ';'
    // are text, not structure. quote_end is the index past the current one.
    size_t quote_end = idx;
    bool strings = true;  // see find_unquoted
    for (size_t i = idx; i < src.size(); ++i) {
        const char c = src[i];
        out += c;
        units += static_cast<size_t>(char_units(src, i));
        if (strings && i >= quote_end && c == '"') {
            quote_end = skip_quoted(src, i);
            strings = quote_end != i;
        }
        const bool quoted = i < quote_end;
        if (!quoted) scan.add(c);
        switch (quoted ? '\0' : c) {
            case '(':
                ++paren;
                for_header = for_header || scan.on();
                break;
            case ')':
                --paren;
                break;
            case '{':
                blk = 1;
                ++brace;
                if (paren != 0) {
                    idx = i + 1;
                    return cut_brace_in_bracket;
                }
                break;
            case '}':
                blk = 1;
                --brace;
                if (paren != 0) {
                    idx = i + 1;
                    return cut_brace_in_bracket;
                }
                if (brace == 0) {
                    out.pop_back();
                    idx = i + 1;
                    return cut_done;
                }
                break;
            case ';':
                if (paren == 0) {
                    if (cut.mode == CutMode::Piece || blk == 0) {
                        out.pop_back();
                        idx = i + 1;
                        return cut_done;
                    }
                } else if (!for_header) {
                    idx = i + 1;
                    return cut_semicolon;
                }
                break;
            default:
                break;
        }
        if (units >= limit) {
            idx = i + 1;
            return cut_overflow;
        }
    }
    idx = src.size();
    return cut_ran_out;
}

namespace {

constexpr const char* too_long = "読込バッファーサイズを超えました";

// The detail of a statement that the data ends in, or nullptr when the text
// read so far holds nothing but blanks, or the end mark (such a statement is
// never run, so nothing is skipped).
const char* unterminated(const std::string& acc, int brace) {
    if (holds_end_mark(acc)) return nullptr;
    if (brace > 0) return "UNCLOSED BLOCK";
    if (brace < 0) return "UNPAIRED BRACE";
    return acc.find_first_not_of(' ') == std::string::npos ? nullptr : "UNTERMINATED STATEMENT";
}

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

}  // namespace

StmtCode get_stmt(Engine& e, int& rd_pos, std::string& stmt_buf, int size, int& blk_flag,
                  std::vector<std::string>* shown) {
    e.host.set_status_text(" ");
    if (shown) shown->emplace_back(" ");
    blk_flag = 0;
    std::string acc;
    size_t acc_units = 0;
    StmtCut cut;  // its depths carry from line to line
    cut.size = size;
    const std::string& text = e.run.seq_text;
    std::string line;
    while (true) {
        if (rd_pos < 0) {
            e.run.run_mode = RunMode::continuous;
            rd_pos = 0;
            // A statement that the data ends in would be skipped without a word.
            if (const char* detail = unterminated(acc, cut.brace)) {
                set_msg(e, detail);
                return report_fail(e, code_unterminated, stmt_message_unterminated);
            }
            e.line_no = 0;
            return get_end_of_data;
        }
        size_t start = std::min(static_cast<size_t>(rd_pos), text.size());
        if (start == 0 && text.starts_with(utf8_bom)) start = utf8_bom.size();
        // LF, CR LF and a lone CR each end a line.
        const size_t brk = text.find_first_of("\r\n", start);
        const size_t end = brk == std::string::npos ? text.size() : brk;
        size_t next = brk;
        if (brk != std::string::npos) {
            next = brk + 1;
            if (text[brk] == '\r' && next < text.size() && text[next] == '\n') ++next;
        }
        line.assign(text, start, end - start);
        std::replace(line.begin(), line.end(), '\t', ' ');
        if (text_units(line) >= static_cast<size_t>(e.settings.rd_buf)) {
            return report_fail(e, get_unreadable, too_long);
        }

        rd_pos = next == std::string::npos ? -1 : static_cast<int>(next);
        ++e.line_no;
        e.host.set_status_text(line);
        if (shown) shown->push_back(line);

        const size_t hash = find_unquoted(line, "#");
        if (hash != std::string::npos) line.resize(hash);

        cut.src = line;
        cut.idx = 0;
        const StmtCode r = cut_stmt(e, cut);
        blk_flag = cut.blk;
        switch (r) {
            case cut_at_end:
                return report_fail(e, get_unreadable, "読込エラー");
            case cut_brace_in_bracket:
                return report_fail(e, get_unpaired, "複文内で括弧が対になっていません");
            case cut_overflow:
                return report_fail(e, get_unreadable, too_long);
            case cut_semicolon:
                return report_fail(e, get_unpaired, "括弧('()')が対になっていません");
            default:
                break;
        }
        const std::string& piece = cut.out;
        const size_t piece_units = text_units(piece);
        if (acc_units + piece_units + 1 > static_cast<size_t>(size)) {
            return report_fail(e, get_unreadable, too_long);
        }
        acc += piece;
        acc_units += piece_units;
        if (r == cut_done) {
            stmt_buf = acc;
            return StmtCode{static_cast<int>(acc.size())};
        }
    }
}

}  // namespace qv
