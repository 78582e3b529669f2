// SPDX-License-Identifier: GPL-3.0-or-later
// The file table: the files write() and read() keep open during a run.
#include "script/file_table.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "core/error_report.h"
#include "script/seq_file.h"

namespace qv {

namespace {

constexpr mode_t create_mode = 0666;  // narrowed by the umask

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

std::string folder_of(const Engine& e) {
    return e.settings.path.empty() ? std::string(".") : e.settings.path;
}

// The components of a name between its slashes, "." and empty ones left out.
std::vector<std::string> components(std::string_view name) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= name.size()) {
        size_t slash = name.find('/', from);
        if (slash == std::string_view::npos) slash = name.size();
        const std::string_view piece = name.substr(from, slash - from);
        if (!piece.empty() && piece != ".") out.emplace_back(piece);
        from = slash + 1;
    }
    return out;
}

}  // namespace

int open_walking(int folder, std::string_view name, int flags, unsigned mode) {
    const std::vector<std::string> parts = components(name);
    if (parts.empty()) return -EISDIR;
    Fd at(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (at.get() < 0) return -errno;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const int next =
            ::openat(at.get(), parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return errno == ELOOP || errno == ENOTDIR ? -EXDEV : -errno;
        at.reset(next);
    }
    const int fd = ::openat(at.get(), parts.back().c_str(), flags | O_NOFOLLOW, mode);
    if (fd < 0) return errno == ELOOP ? -EXDEV : -errno;
    return fd;
}

namespace {

// name opened beneath the data folder: a descriptor, or minus the error
// (EXDEV: the name leads out of the folder).
int open_beneath(const Engine& e, std::string_view name, int flags, mode_t mode) {
    if (name.empty()) return -ENOENT;
    if (!name_confined(name)) return -EXDEV;
    Fd folder(::open(folder_of(e).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return -errno;
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const std::string n(name);
    const long fd = ::syscall(SYS_openat2, folder.get(), n.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    // Kernels before 5.6, or a filter that forbids the call.
    if (errno == ENOSYS || errno == EPERM) return open_walking(folder.get(), name, flags, mode);
    return -errno;
}

int open_flags(FileMode mode) {
    switch (mode) {
        case FileMode::append:
            return O_WRONLY | O_CREAT | O_APPEND;
        case FileMode::empty:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case FileMode::read:
            break;
    }
    return O_RDONLY;
}

const char* stdio_mode(FileMode mode) {
    switch (mode) {
        case FileMode::append:
            return "ab";
        case FileMode::empty:
            return "wb";
        case FileMode::read:
            break;
    }
    return "rb";
}

void record_write_failure(Engine& e, const std::string& name, int err) {
    set_msg(e, "CANNOT WRITE FILE : " + name + " (" + std::strerror(err) + ")");
}

// The first failure of the table is the one recorded.
struct Outcome {
    bool ok = true;
    void fail(Engine& e, const std::string& name, int err) {
        if (ok) record_write_failure(e, name, err);
        ok = false;
    }
};

}  // namespace

FileEntry* find_file(Engine& e, int use, std::string_view name) {
    for (auto& f : e.run.files)
        if (f.use == use && f.name == name) return &f;
    return nullptr;
}

FileEntry* find_named(Engine& e, int use, const std::string& name) {
    const std::string& dir = e.settings.path;
    if (name.empty() || name[0] == '/' || dir.empty()) return find_file(e, use, name);
    // The key is the folder, a "/" unless the folder ends with one, and the name.
    const size_t sep = dir.back() == '/' ? 0 : 1;
    for (auto& f : e.run.files) {
        const std::string_view key = f.name;
        if (f.use == use && key.size() == dir.size() + sep + name.size() && key.starts_with(dir) &&
            (sep == 0 || key[dir.size()] == '/') && key.ends_with(name))
            return &f;
    }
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

std::string entry_name(const Engine& e, const std::string& name) {
    return path_join(e.settings.path, name);
}

bool name_confined(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    for (const std::string& piece : components(name))
        if (piece == "..") return false;
    return true;
}

bool exists_beneath(const Engine& e, const std::string& name) {
    Fd fd(open_beneath(e, name, O_PATH, 0));
    return fd.get() >= 0;
}

std::FILE* open_entry(Engine& e, FileEntry& f, const std::string& name, FileMode mode) {
    Fd fd(open_beneath(e, name, open_flags(mode), create_mode));
    if (fd.get() == -EXDEV) {
        set_msg(e, "OUTSIDE THE DATA FOLDER : " + name);
        return nullptr;
    }
    if (fd.get() >= 0) f.file.reset(::fdopen(fd.get(), stdio_mode(mode)));
    if (!f.file) {
        set_msg(e, "CANNOT OPEN FILE : " + f.name);
        return nullptr;
    }
    fd.release();
    return f.file.get();
}

bool put_bytes(Engine& e, FileEntry& f, std::string_view bytes) {
    errno = 0;
    // Only the worker writes to the run's streams.
    if (::fwrite_unlocked(bytes.data(), 1, bytes.size(), f.file.get()) == bytes.size()) return true;
    record_write_failure(e, f.name, errno ? errno : EIO);
    // Reported once: the file is given up for the run, as a refused one is.
    f.file.reset();
    return false;
}

bool flush_files(Engine& e) {
    Outcome out;
    for (auto& f : e.run.files) {
        if (!f.file || f.use != file_write) continue;
        errno = 0;
        if (std::fflush(f.file.get()) != 0 || std::ferror(f.file.get()))
            out.fail(e, f.name, errno ? errno : EIO);
    }
    return out.ok;
}

bool finish_files(Engine& e) {
    Outcome out;
    for (auto& f : e.run.files) {
        if (f.file) {
            std::FILE* file = f.file.release();
            errno = 0;
            const bool had_error = std::ferror(file) != 0;
            const bool closed = std::fclose(file) == 0;
            if (f.use == file_write && (had_error || !closed))
                out.fail(e, f.name, errno ? errno : EIO);
        }
        f.name.clear();
        f.use = file_free;
    }
    return out.ok;
}

void close_files(Engine& e) {
    for (auto& f : e.run.files) {
        f.file.reset();
        f.name.clear();
        f.use = file_free;
    }
}

}  // namespace qv
