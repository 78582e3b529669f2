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
    const SettingDecl* decl = setting_decl(name);
    return decl ? &(s.*decl->member) : nullptr;
}

}  // namespace qv
