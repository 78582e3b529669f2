// SPDX-License-Identifier: GPL-3.0-or-later
// Lines read from a terminal with editing and history, or plainly from a pipe.
#pragma once

#include <memory>
#include <string>

namespace qv {

// GNU readline is loaded when a session starts on a terminal, not linked: the
// other subcommands start without it. Without the library (or off a terminal)
// lines are read plainly, without editing.
class LineEditor {
  public:
    enum class Got { line, interrupted, end };

    // history_file: where the lines entered are kept between sessions ("" for
    // none). editing: use readline if it can be loaded.
    LineEditor(std::string history_file, bool editing);
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // The next line without its line end. Ctrl-C while it is typed gives
    // interrupted (the text typed is dropped), end of input gives end.
    Got read(const std::string& prompt, std::string& line);

    // Keeps a line in the history (and in the history file).
    void remember(const std::string& line);

    // Whether readline edits the lines.
    bool editing() const;

    // What Ctrl-C does while a line is not being read: the handler only marks
    // it; the owner asks and clears the mark.
    static bool take_interrupt();

  private:
    struct Readline;
    std::unique_ptr<Readline> rl_;
    std::string history_file_;
    std::string pending_;  // bytes read past the last line (plain reading)
};

// The history file of the session: $XDG_STATE_HOME/quenvor/cli_history, else
// ~/.local/state/quenvor/cli_history; "" when neither can be named.
std::string session_history_file();

}  // namespace qv
