// SPDX-License-Identifier: GPL-3.0-or-later
// The default settings.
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

}  // namespace qv
