#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& OverridePath() {
    // Each thread's run keeps its files in its own folder.
    static thread_local std::optional<fs::path> p;
    return p;
}

// Empty when there is no home to put it in: never the working directory.
fs::path DefaultPath() {
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "zarnoth";
    fs::path home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    if (home.empty() || !home.is_absolute()) return {};
    return home / ".local" / "share" / "zarnoth";
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Process ids fit in six hex digits (the kernel's limit is 2^22).
constexpr unsigned kPidMask = 0xffffff;

// "<name>.<pid: 6 hex digits><2 hex digits>.tmp" beside `path`: whose file it is tells the
// start-up cleanup to leave a running process's files alone; the last two digits tell apart
// the attempts of this process.
fs::path TemporaryNameFor(const fs::path& path) {
    static std::atomic<unsigned> attempt{0};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%06x%02x.tmp",
                  static_cast<unsigned>(::getpid()) & kPidMask, attempt++ & 0xffu);
    fs::path tmp = path;
    tmp += suffix;
    return tmp;
}

// True while the process that named a temporary file may still be writing it.
bool WriterRunning(unsigned pid) {
    if (pid == 0) return false;
    if (pid == (static_cast<unsigned>(::getpid()) & kPidMask)) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Opens a fresh temporary file beside `path`; a name taken by anything (a file, a planted
// link) is passed over, never opened. -1 with errno set when none could be made.
int CreateTemporary(const fs::path& path, fs::path& tmp, unsigned mode = 0644) {
    int fd = -1;
    for (int attempt = 0; attempt < 256 && fd < 0; ++attempt) {
        tmp = TemporaryNameFor(path);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
}

// Writes, flushes and closes `fd`, telling `step` of each; false with errno set (the file is
// then removed).
template <typename Step>
bool FillTemporary(int fd, const fs::path& tmp, const std::string& bytes, const Step& step) {
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    if (ok) step(WriteStep::Written);
    ok = ok && ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        errno = saved;
    }
    return ok;
}

void FlushFolderOf(const fs::path& path) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}
}  // namespace

void DataFolder::Override(const fs::path& folder) {
    OverridePath() = folder;
}
void DataFolder::ClearOverride() {
    OverridePath().reset();
}

fs::path DataFolder::Location() {
    return OverridePath() ? *OverridePath() : DefaultPath();
}

fs::path DataFolder::Path() {
    const fs::path p = Location();
    if (p.empty())
        throw std::runtime_error(OverridePath()
                                     ? "the data folder's name is empty"
                                     : "there is no data folder: neither XDG_DATA_HOME nor "
                                       "HOME names one (give --data-dir)");
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec || !fs::is_directory(p))
        throw std::runtime_error("cannot create the data folder " + p.string() + ": " +
                                 (ec ? ec.message() : "not a folder"));
    return p;
}

bool WriteFileAtomically(const fs::path& path, const std::string& bytes, std::string* error,
                         WriteStepObserver* observer, unsigned mode) {
    auto fail = [&](const std::string& what, int code) {
        if (error) *error = what + " " + path.string() + ": " + std::strerror(code);
        return false;
    };
    auto step = [&](WriteStep s) {
        if (observer) observer->OnStep(path, s);
    };
    if (path.filename().string().size() > kMaxAtomicFileName)
        return fail("cannot write", ENAMETOOLONG);
    fs::path tmp;
    const int fd = CreateTemporary(path, tmp, mode);
    if (fd < 0) return fail("cannot create a temporary file for", errno);
    step(WriteStep::TemporaryCreated);
    if (!FillTemporary(fd, tmp, bytes, step)) return fail("cannot write", errno);
    step(WriteStep::Flushed);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace", saved);
    }
    step(WriteStep::Renamed);
    // Make the rename itself durable.
    FlushFolderOf(path);
    step(WriteStep::FolderFlushed);
    return true;
}

CreateResult CreateFileAtomically(const fs::path& path, const std::string& bytes,
                                  std::string* error) {
    auto fail = [&](const std::string& what, int code) {
        if (error) *error = what + " " + path.string() + ": " + std::strerror(code);
        return code == EEXIST ? CreateResult::AlreadyThere : CreateResult::Failed;
    };
    if (path.filename().string().size() > kMaxAtomicFileName)
        return fail("cannot write", ENAMETOOLONG);
    fs::path tmp;
    const int fd = CreateTemporary(path, tmp);
    if (fd < 0) return fail("cannot create a temporary file for", errno);
    if (!FillTemporary(fd, tmp, bytes, [](WriteStep) {})) return fail("cannot write", errno);
    // A link fails rather than replace a file that appeared meanwhile; a file system without
    // links gets the rename that refuses to replace.
    int linked = ::link(tmp.c_str(), path.c_str());
    if (linked != 0 && errno != EEXIST)
        linked = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    const int saved = errno;
    ::unlink(tmp.c_str());
    if (linked != 0) return fail("cannot create", saved);
    FlushFolderOf(path);
    return CreateResult::Created;
}

bool ReadRegularFile(const fs::path& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                     std::string& error, FileLinks links) {
    auto fail = [&](const std::string& why) {
        error = path.string() + ": " + why;
        return false;
    };
    // Non-blocking, so a FIFO does not wait for a writer before it is refused.
    const int noFollow = links == FileLinks::Refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    if (fd < 0) {
        if (errno == ELOOP && links == FileLinks::Refuse)
            return fail("a link, where the game keeps a file of its own");
        if (errno == ENOENT && StateOf(path) == FileState::DanglingLink)
            return fail("a link to a file that does not exist");
        return fail(std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxSize)
        return fail(std::to_string(info.st_size) + " bytes, more than the " +
                    std::to_string(maxSize) + " such a file may have");
    bytes.assign(static_cast<std::size_t>(info.st_size), 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    // A file that shrank while it was read is read as it now is.
    bytes.resize(done);
    return true;
}

void RemoveStaleTemporaries(const fs::path& path) {
    const std::string prefix = path.filename().string() + ".";
    std::error_code ec;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTemporaryNameExtra - 1 || !name.starts_with(prefix) ||
            !name.ends_with(".tmp"))
            continue;
        const std::string digits = name.substr(prefix.size(), 8);
        if (!std::all_of(digits.begin(), digits.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            continue;
        // Another game's save in progress (or this process's own) is not stale.
        if (WriterRunning(static_cast<unsigned>(std::stoul(digits.substr(0, 6), nullptr, 16))))
            continue;
        std::error_code statusError;
        if (!fs::is_regular_file(it->symlink_status(statusError))) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

FileState StateOf(const fs::path& path) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    if (ec || !fs::exists(link)) return FileState::Missing;
    if (fs::is_symlink(link) && !fs::exists(fs::status(path, ec))) return FileState::DanglingLink;
    return FileState::Present;
}

}  // namespace engine
