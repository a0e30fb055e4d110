#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/platform/DataFolder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The process id the holder wrote, or empty.
std::string HolderOf(const fs::path& lockFile) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadRegularFile(lockFile, 64, bytes, error)) return {};
    std::string pid;
    for (std::uint8_t c : bytes) {
        if (!std::isdigit(c)) break;
        pid += static_cast<char>(c);
    }
    return pid;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    // The file stays: removing it would let a third process lock a fresh file while a
    // second one still holds the old one.
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::Outcome DataFolderLock::Acquire(const fs::path& folder, std::string& message,
                                                Mode mode) {
    Release();
    if (folder.empty()) {
        message = "the data folder's name is empty";
        return Outcome::Unusable;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        message = "cannot use the data folder " + folder.string() + ": " +
                  (ec ? ec.message() : "it is not a folder");
        return Outcome::Unusable;
    }
    const fs::path lockFile = folder / kFileName;
    // A link or a FIFO planted at the name is never followed nor waited on.
    const int fd =
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int code = errno;
        message = "cannot lock the data folder " + folder.string() + ": " + lockFile.string() +
                  ": " + std::strerror(code);
        return code == EACCES || code == EROFS ? Outcome::ReadOnly : Outcome::Unusable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        message = "cannot lock the data folder " + folder.string() + ": " + lockFile.string() +
                  " is not a regular file";
        return Outcome::Unusable;
    }
    if (::flock(fd, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code != EWOULDBLOCK) {
            message = "cannot lock the data folder " + folder.string() + ": " + std::strerror(code);
            return Outcome::Unusable;
        }
        const std::string holder = HolderOf(lockFile);
        message =
            "the data folder " + folder.string() + " is in use by another Zarnoth (" +
            (holder.empty() ? std::string("a process that is starting") : "process " + holder) +
            "); close it first, or give another --data-dir";
        return Outcome::InUse;
    }
    // Only the message of a refused process reads it. Shared holders write one after the
    // other; each write is whole, and the reader stops at the first line end.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (mode == Mode::Shared || ::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    return Outcome::Held;
}

}  // namespace engine
