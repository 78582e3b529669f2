// SPDX-License-Identifier: GPL-3.0-or-later
// The file table of write() and read(), one entry per name and use.
#pragma once

#include <string_view>

#include "core/engine.h"

namespace qv {

// The entry in use by write() (use 1) or read() (use 2) for exactly this
// name, or nullptr: the two statements keep separate entries of one file.
FileEntry* find_file(Engine& e, int use, std::string_view name);

// A free entry, or nullptr when all are in use.
FileEntry* free_file(Engine& e);

// Closes every open file of the run and frees its entry; done at every end of
// a run, whatever its result.
void close_files(Engine& e);

}  // namespace qv
