// SPDX-License-Identifier: GPL-3.0-or-later
// The default settings and the settings fields by their record names.
#include "core/settings.h"

#include <filesystem>
#include <system_error>

namespace qv {

Settings default_settings() {
    Settings s;
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    if (!ec) s.path = cwd.string();
    return s;
}

int32_t* settings_field(Settings& s, std::string_view name) {
    struct Field {
        std::string_view name;
        int32_t Settings::*member;
    };
    static constexpr Field fields[] = {
        {"digit", &Settings::digit},         {"disp_form", &Settings::disp_form},
        {"dgt_auto", &Settings::dgt_auto},   {"rd_buf", &Settings::rd_buf},
        {"sol_siz", &Settings::sol_siz},     {"pn_buf", &Settings::pn_buf},
        {"grf_cnt", &Settings::grf_cnt},     {"redfnc_bf", &Settings::redfnc_bf},
        {"algbf_lng", &Settings::algbf_lng}, {"plt_siz", &Settings::plt_siz},
        {"pbf_siz", &Settings::pbf_siz},     {"ovwrite", &Settings::ovwrite},
        {"after", &Settings::after},         {"conf", &Settings::conf},
        {"plt_add", &Settings::plt_add},
    };
    for (const auto& f : fields)
        if (f.name == name) return &(s.*f.member);
    return nullptr;
}

const SizeLimit* size_limit(std::string_view name) {
    using L = SettingsLimits;
    // sol_siz: a row index must fit one byte as '0' + index, and a table of
    // sol_siz slots holds sol_siz - 1 rows (indices up to 205 for 207).
    static constexpr SizeLimit limits[] = {
        {"rd_buf", L::rd_buf_min, L::rd_buf_max, 300, true},
        {"sol_siz", L::sol_siz_min, 207, 128, false},
        {"pn_buf", L::pn_buf_min, L::pn_buf_max, 17, true},
        {"grf_cnt", L::grf_cnt_min, L::grf_cnt_max, 100, true},
        {"redfnc_bf", L::redfnc_bf_min, L::redfnc_bf_max, 100, true},
        {"pbf_siz", L::pbf_siz_min, L::pbf_siz_max, 100, true},
        {"algbf_lng", 10, L::algbf_lng_max, 32, true},
        {"plt_siz", L::plt_siz_min, L::plt_siz_max, 4, true},
    };
    for (const auto& l : limits)
        if (l.name == name) return &l;
    return nullptr;
}

int32_t size_setting_max(std::string_view name) {
    const SizeLimit* l = size_limit(name);
    return l ? l->max : INT32_MAX;
}

}  // namespace qv
