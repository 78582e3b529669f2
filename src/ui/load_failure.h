// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file could not be read, in words for the status bar.
#pragma once

#include <QString>

namespace qv {

// "name: reason" for a file that read_text_file refused.
QString load_failure_detail(const QString& path);

}  // namespace qv
