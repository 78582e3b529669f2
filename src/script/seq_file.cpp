// SPDX-License-Identifier: GPL-3.0-or-later
// .SEQ and .PAR files read and decoded, and saved through a temporary file.
#include "script/seq_file.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/settings.h"
#include "core/text_util.h"
#include "script/stmt_text.h"
#include "script/text_codec.h"

namespace qv {

namespace {

const char* const seq_end_marker = "---END-OF-SEQ---";
const char* const para_end_marker = "---END-OF-PARA---";
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

const char* ovwrite_word(int32_t v) {
    return v == 1 ? "上書き" : "追加";
}

// Two spellings of one folder (".", the current folder by its name) are no
// change.
bool same_folder(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

// What the file's path and ovwrite change from before, one line each; empty
// when they change nothing.
std::string trusted_change(const Settings& before, const Settings& file) {
    std::string out;
    if (!same_folder(file.path, before.path)) out += "パス名：" + before.path + " → " + file.path;
    if (file.ovwrite != before.ovwrite) {
        if (!out.empty()) out += "\n";
        out += std::string("write の書込み：") + ovwrite_word(before.ovwrite) + " → " +
               ovwrite_word(file.ovwrite);
    }
    return out;
}

// A marker is meant only outside quoted strings and outside a "#" comment: a
// message or a comment that speaks of "end-of-seq" must not cut the
// expression data in two.
bool has_seq_marker(const std::string& line) {
    const size_t comment = find_unquoted(line, "#");
    return holds_end_mark(std::string_view(line).substr(0, comment));
}

// The marker the program writes wins over any other line that holds one.
size_t seq_marker_line(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == seq_end_marker) return i;
    for (size_t i = 0; i < lines.size(); ++i)
        if (has_seq_marker(lines[i])) return i;
    return lines.size();
}

bool has_para_marker(const std::string& blank_free) {
    return find_unquoted(blank_free, "end-of-para") != std::string::npos ||
           find_unquoted(blank_free, "END-OF-PARA") != std::string::npos;
}

bool parse_int(std::string text, int32_t& v) {
    delsp_f(text);
    const char* first = text.data();
    if (!text.empty() && text[0] == '+') ++first;
    const auto r = std::from_chars(first, text.data() + text.size(), v);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// A value out of its range becomes the default; one above a refused limit
// was never taken (split_seq_lines).
void make_valid(Settings& s, bool plot_data, int32_t old_grf_cnt) {
    // Held points keep the buffers they were made with.
    if (plot_data) s.grf_cnt = old_grf_cnt;
    for (const SettingDecl* f : file_settings) {
        if (plot_data && f->member == &Settings::grf_cnt) continue;
        const int32_t v = f->member.get(s);
        if (v < f->taken.min || v > (f->above == AboveMax::refused ? INT32_MAX : f->taken.max))
            f->member.set(s, setting_default(*f));
    }
}

}  // namespace

bool read_text_file(const std::string& path, std::vector<std::string>& lines, TextEncoding* read_as,
                    std::optional<TextEncoding> prefer) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    // A read error (EISDIR, EIO) surfaces as an exception from the stream buffer.
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::string bytes;
        char buf[64 * 1024];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            if (bytes.size() + static_cast<size_t>(in.gcount()) > max_text_file_bytes) return false;
            bytes.append(buf, static_cast<size_t>(in.gcount()));
        }
        if (in.bad()) return false;
        lines = text_lines(bytes, read_as, prefer);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::string> text_lines(std::string_view bytes, TextEncoding* read_as,
                                    std::optional<TextEncoding> prefer) {
    TextEncoding encoding = TextEncoding::utf8;
    if (bytes.starts_with(utf8_bom)) {
        bytes.remove_prefix(utf8_bom.size());
        if (!is_valid_utf8(bytes)) encoding = TextEncoding::cp932;
    } else {
        encoding = reading_encoding(bytes, prefer);
    }
    if (read_as) *read_as = encoding;
    const std::string text = file_text_to_utf8(bytes, encoding);
    std::vector<std::string> lines;
    size_t start = 0;
    // LF, CR LF and a lone CR each end a line.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text, start, end - start);
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

namespace {

std::string joined_crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

}  // namespace

bool fits_cp932(const std::vector<std::string>& lines) {
    std::string bytes;
    return utf8_to_cp932(joined_crlf(lines), bytes);
}

FileResult write_text_file(const std::string& path, const std::vector<std::string>& lines,
                           TextEncoding encoding, std::string* reason) {
    const std::string text = joined_crlf(lines);
    if (encoding == TextEncoding::utf8)
        return write_file_bytes(path, std::string(utf8_bom) + text, reason);
    std::string bytes;
    if (!utf8_to_cp932(text, bytes)) {
        if (reason) *reason = path + ": some characters have no code page 932 form";
        return FileResult::CannotWrite;
    }
    return write_file_bytes(path, bytes, reason);
}

std::optional<TextEncoding> known_encoding(const Engine& e, const std::string& path) {
    const auto it = e.utf8_files.find(path);
    if (it == e.utf8_files.end()) return std::nullopt;
    return it->second ? TextEncoding::utf8 : TextEncoding::cp932;
}

void note_encoding(Engine& e, const std::string& path, TextEncoding encoding) {
    e.utf8_files[path] = encoding == TextEncoding::utf8;
}

std::optional<TextEncoding> save_encoding(Engine& e, const std::string& path,
                                          const std::vector<std::string>& lines) {
    if (fits_cp932(lines)) return TextEncoding::cp932;
    if (!agree_to_utf8(e, path)) return std::nullopt;
    return TextEncoding::utf8;
}

bool agree_to_utf8(Engine& e, const std::string& file) {
    if (known_encoding(e, file) == TextEncoding::utf8) return true;
    const bool yes =
        e.host.message_box(
            "コードページ932で表せない文字があります\n" + file + " を UTF-8 で保存しますか？",
            "文字コードの確認", Buttons::YesNo, Icon::Exclamation, Answer::Yes) == Answer::Yes;
    if (yes) note_encoding(e, file, TextEncoding::utf8);
    return yes;
}

bool ask_file_settings(Engine& e, const std::string& change) {
    return e.host.message_box("ファイルの設定が現在の設定と異なります\n" + change +
                                  "\nファイルの設定を使いますか？",
                              "ファイルの設定", Buttons::YesNo, Icon::Exclamation,
                              Answer::No) == Answer::Yes;
}

std::vector<std::string> split_seq_lines(Engine& e, const std::vector<std::string>& lines,
                                         bool plot_data, bool* refused,
                                         const SettingsConsent& consent) {
    const size_t end_seq = seq_marker_line(lines);
    std::vector<std::string> params;
    size_t i = end_seq + 1;
    bool para_ended = false;
    for (; i < lines.size(); ++i) {
        std::string l = lines[i];
        delsp_f(l);
        if (has_para_marker(l)) {
            para_ended = true;
            ++i;
            break;
        }
        const size_t semi = l.find(';');
        if (semi != std::string::npos) l.resize(semi);
        params.push_back(std::move(l));
    }
    e.params.set_lines(std::move(params));

    if (para_ended) {
        const int32_t old_grf_cnt = e.settings.grf_cnt;
        const Settings kept = e.settings;
        size_t k = 0;
        // A size beyond what the program can hold keeps the old setting.
        std::string too_large;
        for (; k < file_settings.size() && i < lines.size(); ++k, ++i) {
            const SettingDecl& f = *file_settings[k];
            int32_t v = 0;
            if (!parse_int(lines[i], v)) continue;
            if (f.above == AboveMax::refused && v > f.taken.max) {
                too_large += "\n" + std::string(f.name) + " = " + std::to_string(v) + "（上限 " +
                             std::to_string(f.taken.max) + "）";
                continue;
            }
            f.member.set(e.settings, v);
        }
        if (k == file_settings.size() && i < lines.size()) e.settings.path = lines[i];
        make_valid(e.settings, plot_data, old_grf_cnt);
        // Where write() writes, and whether it empties its files, stay the
        // user's: a file from elsewhere must not choose them unasked.
        const std::string change = trusted_change(kept, e.settings);
        if (!change.empty() && !(consent ? consent(change) : ask_file_settings(e, change))) {
            e.settings.path = kept.path;
            e.settings.ovwrite = kept.ovwrite;
        }
        if (!too_large.empty()) {
            e.host.message_box("設定値が上限を超えています" + too_large, "ＱＶエラー", Buttons::Ok,
                               Icon::Exclamation, Answer::Ok);
            if (refused) *refused = true;
        }
    }
    return std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(end_seq));
}

std::vector<std::string> seq_file_lines(Engine& e, const std::vector<std::string>& expression) {
    std::vector<std::string> out = expression;
    out.push_back(seq_end_marker);
    for (auto& p : e.params.lines())
        out.push_back(std::move(p));
    out.push_back(para_end_marker);
    for (const SettingDecl* f : file_settings)
        out.push_back(std::to_string(f->member.get(e.settings)));
    out.push_back(e.settings.path);
    return out;
}

void report_save_failure(Engine& e, FileResult r, const std::string& reason) {
    if (r == FileResult::Ok) return;
    std::string text =
        r == FileResult::CannotOpen ? "ファイルが開けません" : "ファイルに書込めません";
    if (!reason.empty()) text += "\n" + reason;
    e.host.message_box(text, "ＱＶエラー", Buttons::Ok, Icon::Exclamation, Answer::Ok);
}

void report_load_failure(Engine& e) {
    e.host.message_box("読込みエラー", "ファイルが開けません", Buttons::Ok, Icon::Exclamation,
                       Answer::Ok);
}

std::string path_join(const std::string& dir, const std::string& name) {
    if (name.empty() || name[0] == '/' || dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace qv
