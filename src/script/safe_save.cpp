// SPDX-License-Identifier: GPL-3.0-or-later
// write_file_bytes: whole-file saves through a temporary file beside the target.
#include "script/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qv {

namespace {

// As the system's own path resolution, a longer chain of links is a loop.
constexpr int max_link_hops = 40;
// mkstemp's "XXXXXX"
constexpr size_t temp_suffix_length = 6;

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string system_words(int err) {
    return std::strerror(err);
}

// Write permission as the permission bits grant it, also to a user whom the
// system would let write anyway: a file or folder marked read-only for
// everyone stays so.
int write_denied(const std::string& path, const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Temporary files of name that an earlier save did not get to rename: a
// killed save leaves its whole partial copy behind.
void remove_stale_temps(const std::string& folder, const std::string& name) {
    const std::unique_ptr<DIR, DirCloser> d(::opendir(folder.c_str()));
    if (!d) return;
    const std::string prefix = save_temp_prefix(name);
    const uid_t me = ::geteuid();
    while (const dirent* ent = ::readdir(d.get())) {
        const std::string_view n = ent->d_name;
        if (!n.starts_with(prefix) || n.size() != prefix.size() + temp_suffix_length) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d.get()), ent->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == me) ::unlinkat(::dirfd(d.get()), ent->d_name, 0);
    }
}

bool write_all(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string save_temp_prefix(const std::string& name) {
    return "." + name + ".quenvor-save-";
}

std::string save_target(const std::string& path) {
    std::string p = path;
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return p;
        std::string to(buf, static_cast<size_t>(n));
        if (to[0] != '/' && p.find('/') != std::string::npos) to = folder_of(p) + "/" + to;
        p = std::move(to);
    }
    return p;  // a loop: the save below fails on it with the system's reason
}

FileResult write_file_bytes(const std::string& path, std::string_view bytes, std::string* reason) {
    auto fail = [&](FileResult r, const std::string& what, int err) {
        if (reason) *reason = what + ": " + system_words(err);
        return r;
    };
    if (path.empty()) return fail(FileResult::CannotOpen, "(no name)", ENOENT);
    const std::string target = save_target(path);
    const std::string folder = folder_of(target);
    const std::string name = name_of(target);

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return fail(FileResult::CannotOpen, target, errno);
    if (exists) {
        if (S_ISDIR(st.st_mode)) return fail(FileResult::CannotWrite, target, EISDIR);
        if (!S_ISREG(st.st_mode)) return fail(FileResult::CannotWrite, target, EINVAL);
        if (const int err = write_denied(target, st))
            return fail(FileResult::CannotWrite, target, err);
    }
    struct stat dir_st {};
    if (::stat(folder.c_str(), &dir_st) != 0) return fail(FileResult::CannotOpen, folder, errno);
    // The new contents replace the old file by a rename in its folder; a file
    // that may be written in a folder that may not is refused rather than
    // overwritten in place, where a failure half-way would lose both versions.
    if (const int err = write_denied(folder, dir_st))
        return fail(FileResult::CannotWrite, folder + " (the folder)", err);

    remove_stale_temps(folder, name);
    std::string tmp = folder + "/" + save_temp_prefix(name) + std::string(temp_suffix_length, 'X');
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return fail(FileResult::CannotOpen, folder + " (the folder)", errno);

    int err = 0;
    if (!write_all(fd, bytes) || ::fsync(fd) != 0) err = errno;
    if (exists) {
        // The group is kept where the owner may give it; a file of another
        // owner keeps what it can.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~mask);
    if (::fchmod(fd, mode) != 0 && !err) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && std::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        return fail(FileResult::CannotWrite, target, err);
    }
    return FileResult::Ok;
}

}  // namespace qv
