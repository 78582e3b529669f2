// SPDX-License-Identifier: GPL-3.0-or-later
// The file table: the files write() and read() keep open during a run.
#include "script/file_table.h"

#include "core/error_report.h"

namespace qv {

FileEntry* find_file(Engine& e, int use, std::string_view name) {
    for (auto& f : e.run.files)
        if (f.use == use && f.name == name) return &f;
    return nullptr;
}

FileEntry* free_file(Engine& e) {
    for (auto& f : e.run.files)
        if (f.use == file_free) return &f;
    return nullptr;
}

FileEntry* claim_file(Engine& e, int use, const std::string& name, bool& fresh) {
    fresh = false;
    if (FileEntry* f = find_file(e, use, name)) {
        if (!f->file) set_msg(e, "CANNOT OPEN FILE : " + name);
        return f;
    }
    FileEntry* f = free_file(e);
    if (!f) {
        set_msg(e, "FILE TABLE FULL");
        return nullptr;
    }
    f->use = use;
    f->name = name;
    fresh = true;
    return f;
}

std::FILE* open_entry(Engine& e, FileEntry& f, const char* mode) {
    f.file.reset(std::fopen(f.name.c_str(), mode));
    if (!f.file) set_msg(e, "CANNOT OPEN FILE : " + f.name);
    return f.file.get();
}

void flush_files(Engine& e) {
    for (auto& f : e.run.files)
        if (f.file) std::fflush(f.file.get());
}

void close_files(Engine& e) {
    for (auto& f : e.run.files) {
        f.file.reset();
        f.name.clear();
        f.use = file_free;
    }
}

}  // namespace qv
