// SPDX-License-Identifier: GPL-3.0-or-later
// The file table of write() and read(), one entry per name and use.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/engine.h"

namespace qv {

// What an entry of the table is used for.
inline constexpr int file_free = 0;
inline constexpr int file_write = 1;
inline constexpr int file_read = 2;

// The entry in use by write() or read() for exactly this name, or nullptr:
// the two statements keep separate entries of one file.
FileEntry* find_file(Engine& e, int use, std::string_view name);

// A free entry, or nullptr when all are in use.
FileEntry* free_file(Engine& e);

// The entry of name for use. The run's own entry when it has one (fresh is
// false; a null stream there means the file was refused or failed to open
// earlier in the run, and "CANNOT OPEN FILE : " is recorded); else a free
// entry claimed for it (fresh is true, no stream yet); else nullptr with
// "FILE TABLE FULL" recorded.
FileEntry* claim_file(Engine& e, int use, const std::string& name, bool& fresh);

// Opens a freshly claimed entry's file with mode; records "CANNOT OPEN FILE : "
// on failure. The stream, or nullptr.
std::FILE* open_entry(Engine& e, FileEntry& f, const char* mode);

// Writes out what the run's open files hold in their buffers, so that a file
// of a paused run shows everything written so far.
void flush_files(Engine& e);

// Closes every open file of the run and frees its entry; done at every end of
// a run, whatever its result.
void close_files(Engine& e);

}  // namespace qv
