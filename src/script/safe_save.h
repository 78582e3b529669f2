// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the program saves a whole file: beside its target, replacing it
// only once the new contents are complete, within the file's permissions.
#pragma once

#include <string>
#include <string_view>

namespace qv {

enum class FileResult { Ok, CannotOpen, CannotWrite };

// Writes bytes as the whole file at path:
// - through a symbolic link, the file the link leads to is written and the
//   link stays;
// - the new contents go to a temporary file beside the target, named
//   save_temp_prefix(target name) and six more characters, renamed over the
//   target once written and synced; temporary files of the same target that a
//   dead save left behind are removed first;
// - an existing file keeps its mode (and its group where the owner may set it);
//   a new one gets the mode a plain create gives;
// - a target without write permission, or one in a folder that cannot be
//   written, is refused (CannotWrite) and left as it is;
// - a missing folder is CannotOpen.
// reason, when given, receives why a save failed: the file or folder and the
// system's words for the error.
FileResult write_file_bytes(const std::string& path, std::string_view bytes,
                            std::string* reason = nullptr);

// The file a save of path writes: path, or the end of its chain of links.
std::string save_target(const std::string& path);

// ".NAME.quenvor-save-": how the temporary files of a save of NAME begin.
std::string save_temp_prefix(const std::string& name);

}  // namespace qv
