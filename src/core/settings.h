// SPDX-License-Identifier: GPL-3.0-or-later
// Settings: the one settings record, its defaults and its limits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The one settings record. Every start begins with these defaults; the settings
// dialog changes them and expression-data files carry most of them.
struct Settings {
    int32_t digit = 5;        // significant digits of a shown result (at most 14 are used)
    int32_t disp_form = 0;    // 0 exponent, 1 integer, 2 integer with delimiters
    int32_t dgt_auto = 1;     // integer forms use 14 digits instead of digit
    int32_t rd_buf = 300;     // longest line read (expression data, read)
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

// Limits the settings dialog enforces (sol_siz also has an upper one: a row
// index must fit one byte as '0' + index).
struct SettingsLimits {
    // The one range of digit, for the dialog, the command line and the files
    // (more than 14 digits show as 14).
    static constexpr int32_t digit_min = 2;
    static constexpr int32_t digit_max = 16;
    static constexpr int32_t rd_buf_min = 40;
    static constexpr int32_t sol_siz_min = 20;
    static constexpr int32_t sol_siz_max = 206;
    static constexpr int32_t pn_buf_min = 16;
    static constexpr int32_t grf_cnt_min = 100;
    static constexpr int32_t redfnc_bf_min = 60;
    static constexpr int32_t algbf_lng_min = 32;
    static constexpr int32_t pbf_siz_min = 100;
    static constexpr int32_t plt_siz_min = 4;

    // Upper limits of the sizes: each sizes buffers or texts, so a value from a
    // file or the command line beyond them is refused, not tried. The plot
    // buffers hold plt_siz × grf_cnt points of 16 bytes (at most 512 MiB).
    static constexpr int32_t rd_buf_max = 16'777'216;
    static constexpr int32_t pn_buf_max = 65'536;
    static constexpr int32_t grf_cnt_max = 1'000'000;
    static constexpr int32_t plt_siz_max = 32;
    static constexpr int32_t redfnc_bf_max = 1'048'576;
    static constexpr int32_t algbf_lng_max = 1'048'576;
    static constexpr int32_t pbf_siz_max = 1'000'000;
};

// The range of a size setting as expression-data files and the command line
// take it (the settings dialog keeps its own, narrower lower limits). A file's
// value below min becomes fallback; above max it becomes fallback too, or,
// where a larger value would only allocate more (refused_above), it is
// refused and the old setting kept.
struct SizeLimit {
    std::string_view name;
    int32_t min, max;
    int32_t fallback;
    bool refused_above;
};

// The range of a size setting by its name; nullptr for a field that is not a size.
const SizeLimit* size_limit(std::string_view name);

// The upper limit of a size setting by its name, or INT32_MAX for a field
// that is not a size.
int32_t size_setting_max(std::string_view name);

// The record with its defaults; path is the current directory at start-up.
Settings default_settings();

// A numeric field of the record by its name ("digit", "sol_siz", ...); nullptr
// for an unknown name and for path.
int32_t* settings_field(Settings& s, std::string_view name);

}  // namespace qv
