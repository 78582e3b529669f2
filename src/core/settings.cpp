// SPDX-License-Identifier: GPL-3.0-or-later
// The default settings and the settings fields by their record names.
#include "core/settings.h"

#include <filesystem>
#include <system_error>
#include <utility>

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

int32_t size_setting_max(std::string_view name) {
    using L = SettingsLimits;
    static constexpr std::pair<std::string_view, int32_t> limits[] = {
        {"rd_buf", L::rd_buf_max},       {"pn_buf", L::pn_buf_max},
        {"grf_cnt", L::grf_cnt_max},     {"plt_siz", L::plt_siz_max},
        {"redfnc_bf", L::redfnc_bf_max}, {"algbf_lng", L::algbf_lng_max},
        {"pbf_siz", L::pbf_siz_max},
    };
    for (const auto& [n, max] : limits)
        if (n == name) return max;
    return INT32_MAX;
}

}  // namespace qv
