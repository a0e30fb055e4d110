#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <deque>
#include <mutex>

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

// Keeps the newest messages for tests and diagnostics.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<Log::Entry> Snapshot() {
        std::lock_guard lock(mutex_);
        return {entries_.begin(), entries_.end()};
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        entries_.push_back(
            {FromSpd(msg.level), std::string(msg.payload.begin(), msg.payload.end())});
        if (entries_.size() > kCaptureLimit) entries_.pop_front();
    }
    void flush_() override {}

  private:
    std::deque<Log::Entry> entries_;
};

struct State {
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    // The one file sink of the process, if any, and the file it writes.
    std::shared_ptr<spdlog::sinks::sink> file;
    std::string filePath;
    std::vector<Log::Entry> snapshot;
    State() {
        logger =
            std::make_shared<spdlog::logger>("zarnoth", spdlog::sinks_init_list{console, capture});
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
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
    S().logger->set_level(ToSpd(level));
}
LogLevel Log::level() {
    return FromSpd(S().logger->level());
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
    State& s = S();
    if (s.file && s.filePath == path) return true;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        auto& sinks = s.logger->sinks();
        if (s.file) sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
        sinks.push_back(sink);
        s.file = std::move(sink);
        s.filePath = path;
        return true;
    } catch (const std::exception& e) {
        Warning(std::string("Cannot open the log file: ") + e.what());
        return false;
    }
}

void Log::SetConsole(bool enabled) {
    S().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

const std::vector<Log::Entry>& Log::Captured() {
    S().snapshot = S().capture->Snapshot();
    return S().snapshot;
}

void Log::ClearCapture() {
    S().capture->Clear();
}

bool Log::Contains(std::string_view fragment) {
    for (const auto& e : Captured())
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
