#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace, Debug, Info, Warning, Error, Off };

// The engine's one log, the process's, safe to write from every thread: stderr, a file in
// the data folder once opened, and a capture that tests read. Each thread captures the
// lines it logs, so a run's test reads its own run's lines.
namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Debug(std::string_view message);
void Write(LogLevel level, std::string_view message);

// The least level this thread logs (Info until set): each thread's run keeps its own.
void SetLevel(LogLevel level);
LogLevel level();
// Parses "trace", "debug", "info", "warning", "error" or "off".
bool ParseLevel(std::string_view text, LogLevel& out);
// Sends the log to this file too (appending), in place of the file opened before if any: a
// process writes at most one log file. Opening the same file again changes nothing. Returns
// false with a warning when it cannot be opened (the file before, if any, is kept).
bool OpenFile(const std::string& path);
// Turns the stderr sink on or off (tests keep it quiet).
void SetConsole(bool enabled);

struct Entry {
    LogLevel level;
    std::string message;
};
// Every message of at least the current level that this thread logged since its last
// ClearCapture.
const std::vector<Entry>& Captured();
void ClearCapture();
// True if some captured message contains `fragment`.
bool Contains(std::string_view fragment);
}  // namespace Log

}  // namespace engine
