// SPDX-License-Identifier: GPL-3.0-or-later
// The file table of write() and read(), one entry per name and use: where
// their names may lead, and every write, flush and close of their files.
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

// How an entry's file is opened.
enum class FileMode { append, empty, read };

// The entry in use by write() or read() for exactly this name, or nullptr:
// the two statements keep separate entries of one file.
FileEntry* find_file(Engine& e, int use, std::string_view name);

// find_file of entry_name(e, name), without making the key.
FileEntry* find_named(Engine& e, int use, const std::string& name);

// A free entry, or nullptr when all are in use.
FileEntry* free_file(Engine& e);

// The entry of name for use. The run's own entry when it has one (fresh is
// false; a null stream there means the file was refused or failed to open
// earlier in the run, and "CANNOT OPEN FILE : " is recorded); else a free
// entry claimed for it (fresh is true, no stream yet); else nullptr with
// "FILE TABLE FULL" recorded.
FileEntry* claim_file(Engine& e, int use, const std::string& name, bool& fresh);

// The key of a file of write() or read() in the table: name in folder.
std::string entry_name(const Engine& e, const std::string& name);

// Whether a write() or read() name stays in the data folder as written: not
// empty, not absolute, no ".." component.
bool name_confined(std::string_view name);

// Whether name exists beneath the data folder (the path setting; the current
// folder when it is empty), without following a link out of it.
bool exists_beneath(const Engine& e, const std::string& name);

// Opens a freshly claimed entry's file, name in the data folder, beneath it:
// a name that leads out of the folder (name_confined, or a symbolic link
// anywhere on the way) is refused with "OUTSIDE THE DATA FOLDER : " and the
// name recorded; any other failure records "CANNOT OPEN FILE : " and the
// entry's name. The stream, or nullptr.
std::FILE* open_entry(Engine& e, FileEntry& f, const std::string& name, FileMode mode);

// The way open_entry opens where openat2 is missing: name (name_confined)
// beneath the folder descriptor, every component opened without following a
// link, so that no link is passed, also none that stays inside. A descriptor,
// or minus the error (EXDEV for a link on the way).
int open_walking(int folder, std::string_view name, int flags, unsigned mode);

// Writes bytes to an entry's stream; false with "CANNOT WRITE FILE : ", the
// name and the system's reason recorded, and the stream closed (the entry
// refuses the file for the rest of the run).
bool put_bytes(Engine& e, FileEntry& f, std::string_view bytes);

// Writes out what the run's open files hold in their buffers, so that a file
// of a paused run shows everything written so far. False when some file
// could not take it (the first is recorded as put_bytes does).
bool flush_files(Engine& e);

// Closes every open file of the run and frees its entry, at the end of a
// run: false when a file's last output could not be written (recorded as
// put_bytes does), which the run reports as its failure.
bool finish_files(Engine& e);

// Closes every open file of the run and frees its entry without looking at
// the results: for a run that starts again or is cancelled.
void close_files(Engine& e);

}  // namespace qv
