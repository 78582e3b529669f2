// SPDX-License-Identifier: GPL-3.0-or-later
// The file table: the files write() and read() keep open during a run.
#include "script/file_table.h"

namespace qv {

FileEntry* find_file(Engine& e, int use, std::string_view name) {
    for (auto& f : e.run.files)
        if (f.use == use && f.name == name) return &f;
    return nullptr;
}

FileEntry* free_file(Engine& e) {
    for (auto& f : e.run.files)
        if (f.use == 0) return &f;
    return nullptr;
}

void close_files(Engine& e) {
    for (auto& f : e.run.files) {
        f.file.reset();
        f.name.clear();
        f.use = 0;
    }
}

}  // namespace qv
