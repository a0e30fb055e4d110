#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace engine {

namespace {

constexpr size_t kCaptureLimit = 20000;

LogLevel FromSpd(spdlog::level::level_enum l) {
    switch (l) {
        case spdlog::level::trace:
            return LogLevel::Trace;
        case spdlog::level::debug:
            return LogLevel::Debug;
        case spdlog::level::info:
            return LogLevel::Info;
        case spdlog::level::warn:
            return LogLevel::Warning;
        case spdlog::level::err:
        case spdlog::level::critical:
            return LogLevel::Error;
        default:
            return LogLevel::Off;
    }
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Trace:
            return spdlog::level::trace;
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        default:
            return spdlog::level::off;
    }
}

// The newest messages of one thread. Each thread captures its own lines, so a test reads
// those of the run on its thread even while another run logs beside it.
struct ThreadLines {
    std::deque<Log::Entry> entries;
    std::vector<Log::Entry> snapshot;
};
// Set once the thread's capture is gone (the thread is ending): later lines are not kept.
thread_local bool captureGone = false;
struct CaptureOwner {
    ThreadLines lines;
    ~CaptureOwner() { captureGone = true; }
};
// Null once the thread's capture is gone.
ThreadLines* ThreadCapture() {
    if (captureGone) return nullptr;
    static thread_local CaptureOwner owner;
    return &owner.lines;
}

// Files each line in the capture of the thread that logged it.
class CaptureSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        ThreadLines* c = ThreadCapture();
        if (!c) return;
        c->entries.push_back(
            {FromSpd(msg.level), std::string(msg.payload.begin(), msg.payload.end())});
        if (c->entries.size() > kCaptureLimit) c->entries.pop_front();
    }
    void flush_() override {}
};

// The log file, appended to. It is opened without following a link or waiting on a FIFO, and
// only a regular file is kept: the game's log never lands in another file.
class AppendFileSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    explicit AppendFileSink(const std::string& path) {
        const int fd = ::open(
            path.c_str(),
            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        auto fail = [&](const std::string& why) { throw std::runtime_error(path + ": " + why); };
        if (fd < 0)
            fail(errno == ELOOP ? "a link, where the game keeps a file of its own"
                                : std::strerror(errno));
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            fail("not a regular file");
        }
        file_ = ::fdopen(fd, "a");
        if (!file_) {
            const int error = errno;
            ::close(fd);
            fail(std::strerror(error));
        }
    }
    ~AppendFileSink() override { std::fclose(file_); }
    AppendFileSink(const AppendFileSink&) = delete;
    AppendFileSink& operator=(const AppendFileSink&) = delete;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        std::fwrite(line.data(), 1, line.size(), file_);
    }
    void flush_() override { std::fflush(file_); }

  private:
    std::FILE* file_ = nullptr;
};

// The place of the process's one log file among the sinks: the file can be changed while
// other threads log, since the logger's own list of sinks never changes.
class FileSlot : public spdlog::sinks::sink {
  public:
    void log(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(mutex_);
        if (file_) file_->log(msg);
    }
    void flush() override {
        std::lock_guard lock(mutex_);
        if (file_) file_->flush();
    }
    void set_pattern(const std::string&) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

    bool Writes(const std::string& path) {
        std::lock_guard lock(mutex_);
        return file_ && path_ == path;
    }
    // Throws std::runtime_error naming the file when it cannot be opened (the file before is
    // kept).
    void Open(const std::string& path) {
        auto sink = std::make_shared<AppendFileSink>(path);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        std::lock_guard lock(mutex_);
        file_ = std::move(sink);
        path_ = path;
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<AppendFileSink> file_;
    std::string path_;
};

// One log for the process: spdlog's logger and sinks are safe to use from every thread.
struct State {
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<FileSlot> file = std::make_shared<FileSlot>();
    std::shared_ptr<spdlog::logger> logger;
    State() {
        logger = std::make_shared<spdlog::logger>("zarnoth",
                                                  spdlog::sinks_init_list{console, capture, file});
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        // Each thread filters by its own level (Write), so the logger passes everything.
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::warn);
    }
};

State& S() {
    static State s;
    return s;
}

// The level of this thread's run: runs side by side log as their own options say.
thread_local LogLevel threadLevel = LogLevel::Info;

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (level < threadLevel || level == LogLevel::Off) return;
    S().logger->log(ToSpd(level), message);
}
void Log::Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
void Log::Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Log::Error(std::string_view m) {
    Write(LogLevel::Error, m);
}
void Log::Debug(std::string_view m) {
    Write(LogLevel::Debug, m);
}

void Log::SetLevel(LogLevel level) {
    threadLevel = level;
}
LogLevel Log::level() {
    return threadLevel;
}

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {
        {"trace", LogLevel::Trace},     {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
        {"warning", LogLevel::Warning}, {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (auto& [name, level] : names)
        if (text == name) {
            out = level;
            return true;
        }
    return false;
}

bool Log::OpenFile(const std::string& path) {
    FileSlot& file = *S().file;
    if (file.Writes(path)) return true;
    try {
        file.Open(path);
        return true;
    } catch (const std::exception& e) {
        Warning(std::string("No log file (the game runs on without one): ") + e.what());
        return false;
    }
}

void Log::SetConsole(bool enabled) {
    S().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

const std::vector<Log::Entry>& Log::Captured() {
    static const std::vector<Entry> none;
    ThreadLines* c = ThreadCapture();
    if (!c) return none;
    c->snapshot.assign(c->entries.begin(), c->entries.end());
    return c->snapshot;
}

void Log::ClearCapture() {
    if (ThreadLines* c = ThreadCapture()) c->entries.clear();
}

bool Log::Contains(std::string_view fragment) {
    for (const auto& e : Captured())
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
