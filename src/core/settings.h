// SPDX-License-Identifier: GPL-3.0-or-later
// Settings: the one settings record, its defaults and its limits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// How a result is shown; the settings table, the dialog and the files keep the
// number of the form.
enum class DispForm : int32_t {
    exponent = 0,   // mantissa and exponent, "1.2346E4"
    integer = 1,    // positional, "12345.678"
    delimited = 2,  // positional with thousands separators, "12,345.678"
};

// The one settings record. Every start begins with these defaults; the settings
// dialog changes them and expression-data files carry most of them.
struct Settings {
    int32_t digit = 5;  // significant digits of a shown result (at most 14 are used)
    DispForm disp_form = DispForm::exponent;  // how a result is shown
    int32_t dgt_auto = 1;                     // integer forms use 14 digits instead of digit
    int32_t rd_buf = 300;                     // longest line read (expression data, read)
    int32_t sol_siz = 128;    // slots of a resolution table; it holds sol_siz - 1 rows
    int32_t pn_buf = 17;      // names have at most pn_buf - 1 characters
    int32_t grf_cnt = 100;    // points per plot kind
    int32_t redfnc_bf = 100;  // buffer length of the read statement
    int32_t algbf_lng = 32;   // buffer length of the symbolic engine
    int32_t plt_siz = 4;      // number of plot kinds
    int32_t pbf_siz = 100;    // entries of the batch parameter store
    std::string path;         // directory for file input and output
    int32_t ovwrite = 0;      // write statement: 1 overwrite, 0 append
    int32_t after = 0;        // 0 sequential parameter display, 1 batch after the run
    int32_t conf = 1;         // confirmation display; stored only
    int32_t plt_add = 0;      // 0 plot buffers cleared at run start, 1 kept
};

// A closed range of a number setting.
struct SettingRange {
    int32_t min, max;
};

// Where the settings dialog shows a number setting as a text field; the
// choices (radio buttons, the check box) are laid out by the dialog itself.
enum class DialogPlace : uint8_t { none, display, buffers };

// A file's value outside a setting's taken range becomes the default
// (Settings{}), except a value above the maximum of a size that would only
// allocate more: that one is refused and the old setting kept.
enum class AboveMax : uint8_t { fallback, refused };

// Where a setting lives in the record: a number member, or the display form,
// which the record holds as its enum and the table as its number.
class SettingMember {
  public:
    constexpr SettingMember(int32_t Settings::*number) : number_(number) {}
    constexpr SettingMember(DispForm Settings::*form) : form_(form) {}
    constexpr int32_t get(const Settings& s) const {
        return number_ ? s.*number_ : static_cast<int32_t>(s.*form_);
    }
    constexpr void set(Settings& s, int32_t v) const {
        if (number_)
            s.*number_ = v;
        else
            s.*form_ = static_cast<DispForm>(v);
    }
    constexpr bool operator==(int32_t Settings::*number) const { return number_ == number; }
    constexpr bool operator==(const SettingMember&) const = default;

  private:
    int32_t Settings::*number_ = nullptr;
    DispForm Settings::*form_ = nullptr;
};

// A setting that expression-data files do not carry.
inline constexpr int no_file_place = -1;

// One number setting, declared once: the record's member and every list the
// dialog, the files and the command line take it from.
struct SettingDecl {
    std::string_view name;  // its name in files' diagnostics, --set and Edit_<name>
    SettingMember member;
    std::string_view label;  // the dialog's label; empty where place is none
    DialogPlace place;
    SettingRange dialog;  // what the dialog's fields take
    SettingRange taken;   // what files and --set take
    AboveMax above;
    int file_place;  // position in a file's settings block, or no_file_place
};

// The upper limits of the sizes: each sizes buffers or texts, so a value
// beyond them is refused, not tried. The plot buffers hold plt_siz × grf_cnt
// points of 16 bytes (at most 512 MiB). sol_siz: a row index must fit one
// byte as '0' + index, and a table of sol_siz slots holds sol_siz - 1 rows
// (indices up to 205 for 207). The one range of digit serves the dialog, the
// command line and the files (more than 14 digits show as 14).
// clang-format off
inline constexpr SettingDecl setting_decls[] = {
    // name, member, dialog label, place, dialog range, taken range, above taken.max, file place
    {"digit", &Settings::digit, "有効桁数", DialogPlace::display,
     {2, 16}, {2, 16}, AboveMax::fallback, 3},
    {"disp_form", &Settings::disp_form, "", DialogPlace::none,
     {0, 2}, {0, 2}, AboveMax::fallback, 0},
    {"dgt_auto", &Settings::dgt_auto, "", DialogPlace::none,
     {0, 1}, {0, 1}, AboveMax::fallback, no_file_place},
    {"rd_buf", &Settings::rd_buf, "読込バッファー最大長", DialogPlace::buffers,
     {40, 16'777'216}, {40, 16'777'216}, AboveMax::refused, 4},
    {"sol_siz", &Settings::sol_siz, "解析バッファー深さ", DialogPlace::buffers,
     {20, 206}, {20, 207}, AboveMax::fallback, 5},
    {"pn_buf", &Settings::pn_buf, "パラメータ名最大長", DialogPlace::buffers,
     {16, 65'536}, {16, 65'536}, AboveMax::refused, 6},
    {"grf_cnt", &Settings::grf_cnt, "最大グラフデータ数", DialogPlace::buffers,
     {100, 1'000'000}, {100, 1'000'000}, AboveMax::refused, 7},
    {"redfnc_bf", &Settings::redfnc_bf, "READ関数バッファー長", DialogPlace::buffers,
     {60, 1'048'576}, {60, 1'048'576}, AboveMax::refused, 8},
    {"algbf_lng", &Settings::algbf_lng, "代数計算バッファー長", DialogPlace::buffers,
     {32, 1'048'576}, {10, 1'048'576}, AboveMax::refused, 10},
    {"plt_siz", &Settings::plt_siz, "最大プロット種別数", DialogPlace::buffers,
     {4, 32}, {4, 32}, AboveMax::refused, no_file_place},
    {"pbf_siz", &Settings::pbf_siz, "最大パラメータ個数", DialogPlace::buffers,
     {100, 1'000'000}, {100, 1'000'000}, AboveMax::refused, 9},
    {"ovwrite", &Settings::ovwrite, "", DialogPlace::none,
     {0, 1}, {0, 1}, AboveMax::fallback, 1},
    {"after", &Settings::after, "", DialogPlace::none,
     {0, 1}, {0, 1}, AboveMax::fallback, 2},
    {"conf", &Settings::conf, "", DialogPlace::none,
     {0, 1}, {0, 1}, AboveMax::fallback, no_file_place},
    {"plt_add", &Settings::plt_add, "", DialogPlace::none,
     {0, 1}, {0, 1}, AboveMax::fallback, no_file_place},
};
// clang-format on

// A setting's default: the record's initialiser.
inline int32_t setting_default(const SettingDecl& s) {
    static const Settings defaults;
    return s.member.get(defaults);
}

// The declaration of a setting by its member or its name; nullptr for an
// unknown name and for path.
constexpr const SettingDecl* setting_decl(SettingMember member) {
    for (const auto& s : setting_decls)
        if (s.member == member) return &s;
    return nullptr;
}
constexpr const SettingDecl* setting_decl(std::string_view name) {
    for (const auto& s : setting_decls)
        if (s.name == name) return &s;
    return nullptr;
}

namespace detail {
constexpr size_t file_setting_count() {
    size_t n = 0;
    for (const auto& s : setting_decls)
        n += s.file_place != no_file_place;
    return n;
}
}  // namespace detail

// The settings block of an expression-data file, in file order (the path
// follows it). Each place from 0 up is held by exactly one setting.
inline constexpr auto file_settings = [] {
    std::array<const SettingDecl*, detail::file_setting_count()> order{};
    for (const auto& s : setting_decls) {
        if (s.file_place == no_file_place) continue;
        const auto k = static_cast<size_t>(s.file_place);
        if (k >= order.size() || order[k]) throw "file places must be 0, 1, ... once each";
        order[k] = &s;
    }
    return order;
}();

// A number field of the dialog has its label, a choice none.
static_assert([] {
    for (const auto& s : setting_decls)
        if ((s.place == DialogPlace::none) != s.label.empty()) return false;
    return true;
}());

// The record with its defaults; path is the current directory at start-up.
Settings default_settings();

}  // namespace qv
