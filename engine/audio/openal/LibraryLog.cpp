#include "LibraryLog.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::openal {

namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);
using AlsaStrError = const char* (*)(int err);

std::once_flag captureOnce;
std::mutex drainMutex;
// Our own reading end of the file OpenAL Soft logs into, and how far it has been read.
int logFd = -1;
std::string logPath;
off_t logRead = 0;
std::string partialLine;
AlsaStrError alsaStrError = nullptr;

// ALSA's own format, "ALSA lib FILE:LINE:(FUNCTION) TEXT", one line each.
void AlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message = std::string("ALSA lib ") + (file ? file : "") + ":" +
                          std::to_string(line) + ":(" + (function ? function : "") + ") " + text;
    if (err != 0 && alsaStrError) message += std::string(": ") + alsaStrError(err);
    Log::Debug(message);
}

// OpenAL Soft links ALSA itself, so this finds the copy it will use (or loads the one it
// would load later); the library stays loaded for the process, as OpenAL keeps it.
void CaptureAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    auto setHandler =
        reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    alsaStrError = reinterpret_cast<AlsaStrError>(dlsym(alsa, "snd_strerror"));
    if (setHandler) setHandler(&AlsaError);
}

const char* OpenAlLevel() {
    switch (Log::level()) {
        case LogLevel::Trace:
            return "3";
        case LogLevel::Debug:
            return "2";
        default:
            return "1";
    }
}

// OpenAL Soft reads ALSOFT_LOGFILE once, at its first ALC call, and keeps the file open.
// The file is unlinked after that call (DrainLibraryLog); our descriptor keeps it readable.
void CaptureOpenAl() {
    const char* file = std::getenv("ALSOFT_LOGFILE");
    if (file && *file) return;
    std::error_code ec;
    logPath = (std::filesystem::temp_directory_path(ec) / "zarnoth-openal-XXXXXX").string();
    logFd = ec ? -1 : mkostemp(logPath.data(), O_CLOEXEC);
    if (logFd < 0) logPath.clear();
    setenv("ALSOFT_LOGFILE", logFd >= 0 ? logPath.c_str() : "/dev/null", 1);
    setenv("ALSOFT_LOGLEVEL", OpenAlLevel(), 0);
}

}  // namespace

void CaptureLibraryLog() {
    std::call_once(captureOnce, [] {
        CaptureAlsa();
        CaptureOpenAl();
    });
}

std::string DrainLibraryLog() {
    std::lock_guard lock(drainMutex);
    if (!logPath.empty()) {
        unlink(logPath.c_str());
        logPath.clear();
    }
    if (logFd < 0) return {};
    // OpenAL Soft's log is a buffered stream of its own; flushing every stream reaches it.
    std::fflush(nullptr);
    std::string error;
    char buffer[4096];
    for (;;) {
        const ssize_t n = pread(logFd, buffer, sizeof buffer, logRead);
        if (n <= 0) break;
        logRead += n;
        partialLine.append(buffer, static_cast<std::size_t>(n));
    }
    constexpr std::string_view kMark = "AL lib: ";
    constexpr std::string_view kError = "(EE) ";
    std::size_t end = 0;
    while ((end = partialLine.find('\n')) != std::string::npos) {
        std::string line = partialLine.substr(0, end);
        partialLine.erase(0, end + 1);
        if (line.empty()) continue;
        Log::Debug(line);
        std::string_view text = line;
        if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
        if (text.starts_with(kError)) error = text.substr(kError.size());
    }
    return error;
}

}  // namespace engine::openal
