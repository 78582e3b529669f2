// SPDX-License-Identifier: GPL-3.0-or-later
// LineEditor: readline's callback interface over a poll of the terminal and of
// a pipe that the SIGINT handler writes, so Ctrl-C drops the line being typed.
#include "app/line_editor.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace qv {

namespace {

// The most lines the history file keeps.
constexpr int history_lines = 1000;

int interrupt_pipe[2] = {-1, -1};
volatile std::sig_atomic_t interrupt_mark = 0;

extern "C" void on_session_interrupt(int) {
    interrupt_mark = 1;
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(interrupt_pipe[1], &c, 1);
    errno = saved;
}

void drain_interrupts() {
    char buf[64];
    while (::read(interrupt_pipe[0], buf, sizeof buf) > 0) {
    }
}

// What readline's line handler, a plain C callback, hands back.
struct Handed {
    bool done = false;
    bool end = false;
    std::string line;
} handed;

// The handler takes itself out before readline would show the prompt again.
void (*remove_handler)() = nullptr;

extern "C" void on_readline_line(char* text) {
    remove_handler();
    handed.done = true;
    handed.end = text == nullptr;
    handed.line = text ? text : "";
    std::free(text);
}

template <class F>
bool load(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(::dlsym(lib, name));
    return f != nullptr;
}

}  // namespace

struct LineEditor::Readline {
    void* lib = nullptr;
    decltype(&::rl_callback_handler_install) handler_install = nullptr;
    decltype(&::rl_callback_read_char) read_char = nullptr;
    decltype(&::rl_callback_handler_remove) handler_remove = nullptr;
    decltype(&::rl_callback_sigcleanup) sigcleanup = nullptr;
    decltype(&::rl_free_line_state) free_line_state = nullptr;
    decltype(&::add_history) add_history = nullptr;
    decltype(&::read_history) read_history = nullptr;
    decltype(&::append_history) append_history = nullptr;
    decltype(&::history_truncate_file) truncate_file = nullptr;
    int* catch_signals = nullptr;
    const char** readline_name = nullptr;

    bool open() {
        lib = ::dlopen("libreadline.so.8", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return false;
        return load(lib, "rl_callback_handler_install", handler_install) &&
               load(lib, "rl_callback_read_char", read_char) &&
               load(lib, "rl_callback_handler_remove", handler_remove) &&
               load(lib, "rl_callback_sigcleanup", sigcleanup) &&
               load(lib, "rl_free_line_state", free_line_state) &&
               load(lib, "add_history", add_history) && load(lib, "read_history", read_history) &&
               load(lib, "append_history", append_history) &&
               load(lib, "history_truncate_file", truncate_file) &&
               load(lib, "rl_catch_signals", catch_signals) &&
               load(lib, "rl_readline_name", readline_name);
    }
    // The library stays loaded to the end of the process: its keymaps and
    // history live in memory that only its own globals point to.
};

namespace {
struct sigaction old_interrupt {};
}  // namespace

LineEditor::LineEditor(std::string history_file, bool editing)
    : history_file_(std::move(history_file)) {
    if (::pipe2(interrupt_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction sa {};
        sa.sa_handler = on_session_interrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &old_interrupt);
    }
    if (!editing) return;
    auto rl = std::make_unique<Readline>();
    if (!rl->open()) return;
    rl_ = std::move(rl);
    // SIGINT is ours: readline must not take it over while a line is typed.
    *rl_->catch_signals = 0;
    *rl_->readline_name = "quenvor";
    if (!history_file_.empty()) {
        // append_history needs the file to exist.
        const int fd = ::open(history_file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        rl_->read_history(history_file_.c_str());
    }
}

LineEditor::~LineEditor() {
    if (rl_ && !history_file_.empty()) rl_->truncate_file(history_file_.c_str(), history_lines);
    if (interrupt_pipe[0] >= 0) {
        sigaction(SIGINT, &old_interrupt, nullptr);
        ::close(interrupt_pipe[0]);
        ::close(interrupt_pipe[1]);
        interrupt_pipe[0] = interrupt_pipe[1] = -1;
    }
}

bool LineEditor::editing() const {
    return rl_ != nullptr;
}

bool LineEditor::take_interrupt() {
    const bool was = interrupt_mark != 0;
    interrupt_mark = 0;
    return was;
}

LineEditor::Got LineEditor::read(const std::string& prompt, std::string& line) {
    // A Ctrl-C of the calculation before belongs to it, not to this line.
    if (interrupt_pipe[0] >= 0) drain_interrupts();
    interrupt_mark = 0;
    if (rl_) {
        handed = Handed{};
        remove_handler = rl_->handler_remove;
        rl_->handler_install(prompt.c_str(), on_readline_line);
    } else if (!prompt.empty()) {
        std::fputs(prompt.c_str(), stdout);
    }
    std::fflush(stdout);
    for (;;) {
        if (!rl_) {
            if (const size_t nl = pending_.find('\n'); nl != std::string::npos) {
                line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                if (line.ends_with('\r')) line.pop_back();
                return Got::line;
            }
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {interrupt_pipe[0], POLLIN, 0}};
        const int n = ::poll(fds, interrupt_pipe[0] >= 0 ? 2 : 1, -1);
        if (n < 0 && errno != EINTR) return Got::end;
        if (interrupt_mark || (n > 0 && (fds[1].revents & POLLIN))) {
            drain_interrupts();
            interrupt_mark = 0;
            if (rl_) {
                rl_->free_line_state();
                rl_->sigcleanup();
                rl_->handler_remove();
            }
            pending_.clear();
            std::fputc('\n', stdout);
            std::fflush(stdout);
            return Got::interrupted;
        }
        if (n <= 0) continue;
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (rl_) {
            rl_->read_char();
            if (!handed.done) continue;
            if (handed.end) {
                std::fputc('\n', stdout);
                return Got::end;
            }
            line = handed.line;
            return Got::line;
        }
        char buf[4096];
        const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (pending_.empty()) return Got::end;
            line = std::move(pending_);
            pending_.clear();
            if (line.ends_with('\r')) line.pop_back();
            return Got::line;
        }
        pending_.append(buf, static_cast<size_t>(got));
    }
}

void LineEditor::remember(const std::string& line) {
    if (!rl_ || line.empty()) return;
    rl_->add_history(line.c_str());
    if (!history_file_.empty()) rl_->append_history(1, history_file_.c_str());
}

std::string session_history_file() {
    namespace fs = std::filesystem;
    fs::path dir;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
        dir = state;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "state";
    } else {
        return "";
    }
    dir /= "quenvor";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "";
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return (dir / "cli_history").string();
}

}  // namespace qv
