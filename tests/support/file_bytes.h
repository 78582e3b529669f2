// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files as bytes, for tests that write a file and read what came out.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qv::testing {

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void spit(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

}  // namespace qv::testing
