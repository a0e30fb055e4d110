#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& OverridePath() {
    // Each thread's run keeps its files in its own folder.
    static thread_local std::optional<fs::path> p;
    return p;
}

fs::path DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "zarnoth";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "zarnoth";
    return fs::current_path() / "zarnoth-data";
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

// "<name>.<8 random hex digits>.tmp" beside `path`.
fs::path TemporaryNameFor(const fs::path& path) {
    // A device per thread: one device object is not safe to draw from on two threads.
    static thread_local std::random_device device;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(device()));
    fs::path tmp = path;
    tmp += suffix;
    return tmp;
}
}  // namespace

void DataFolder::Override(const fs::path& folder) {
    OverridePath() = folder;
}
void DataFolder::ClearOverride() {
    OverridePath().reset();
}

fs::path DataFolder::Path() {
    fs::path p = OverridePath() ? *OverridePath() : DefaultPath();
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
    int fd = -1;
    // A name taken by anything (a file, a planted link) is passed over, never opened.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = TemporaryNameFor(path);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("cannot create a temporary file for", errno);
    step(WriteStep::TemporaryCreated);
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
        return fail("cannot write", saved);
    }
    step(WriteStep::Flushed);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        saved = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace", saved);
    }
    step(WriteStep::Renamed);
    // Make the rename itself durable.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    step(WriteStep::FolderFlushed);
    return true;
}

bool ReadRegularFile(const fs::path& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    auto fail = [&](const std::string& why) {
        error = path.string() + ": " + why;
        return false;
    };
    // Non-blocking, so a FIFO does not wait for a writer before it is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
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
