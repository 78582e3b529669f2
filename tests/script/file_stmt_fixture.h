// SPDX-License-Identifier: GPL-3.0-or-later
// A script engine whose path setting is a fresh directory, for the statements
// that read and write files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "script_fixture.h"

namespace qv::testing {

struct FileStmtTest : ScriptTest {
    std::filesystem::path dir;

    void SetUp() override {
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("qv-files-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir);
        e.settings.path = dir.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string slurp(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

}  // namespace qv::testing
