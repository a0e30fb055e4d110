#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The per-player writable folder: saves, levels, preferences, log, screenshots.
// $XDG_DATA_HOME/zarnoth (or ~/.local/share/zarnoth) unless overridden
// (--data-dir). Created when first asked for; never the working directory.
namespace DataFolder {
void Override(const std::filesystem::path& folder);
void ClearOverride();
// Where the folder is, without creating it: empty when there is none (an empty override,
// or no home folder).
std::filesystem::path Location();
// Throws std::runtime_error naming the folder when there is none or it cannot be created.
std::filesystem::path Path();
}  // namespace DataFolder

// The moments of one WriteFileAtomically, in order.
enum class WriteStep {
    TemporaryCreated,  // the fresh temporary file exists, empty
    Written,           // it holds every byte
    Flushed,           // and they are on the disk
    Renamed,           // it has replaced the old file
    FolderFlushed,     // the replacement itself is on the disk
};

// Told of each step of a write, so a test can stop the process in the middle of one.
class WriteStepObserver {
  public:
    virtual ~WriteStepObserver() = default;
    virtual void OnStep(const std::filesystem::path& path, WriteStep step) = 0;
};

// What a temporary file adds to the name of the file it replaces: "." + 8 hex digits (the
// writer's process id in six, then two of its own) + ".tmp".
inline constexpr std::size_t kTemporaryNameExtra = 13;
// Longest name of a file written by WriteFileAtomically (its temporary name must fit too).
inline constexpr std::size_t kMaxAtomicFileName = 255 - kTemporaryNameExtra;

// Writes `bytes` to `path` so that the file holds either its old content or the new one,
// never a mix: a fresh temporary file in the same folder, created exclusively (a link or
// file planted at its name is never followed nor reused), flushed to the disk, renamed over
// the old one, then the folder flushed. Returns false with `error` set on failure (the old
// file is untouched and the temporary file removed). `mode` is the new file's permission
// bits (0600 for a file only its owner may read, made so from the start).
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         std::string* error = nullptr, WriteStepObserver* observer = nullptr,
                         unsigned mode = 0644);

enum class CreateResult { Created, AlreadyThere, Failed };

// Adds a new file at `path` holding `bytes`, never replacing anything that is there: a fresh
// temporary file of its own, written whole and flushed, then linked in under the name (two
// writers of one name at once: one gets it, the other AlreadyThere). `error` names the file
// and the reason for anything but Created.
CreateResult CreateFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                                  std::string* error = nullptr);

// Removes the temporary files a write of `path` left behind when its process was stopped;
// those of a process still running are left alone.
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Whether a reader goes through a link at the path (files the game writes itself are never
// links: it would have replaced them).
enum class FileLinks { Follow, Refuse };

// Reads a whole regular file of at most `maxSize` bytes. Links are followed unless `links`
// refuses them; devices, FIFOs, sockets and folders are refused as "not a regular file"
// without blocking on them. False with `error` naming the file and the reason.
bool ReadRegularFile(const std::filesystem::path& path, std::size_t maxSize,
                     std::vector<std::uint8_t>& bytes, std::string& error,
                     FileLinks links = FileLinks::Follow);

// What stands at a path a reader is about to open.
enum class FileState { Missing, DanglingLink, Present };
FileState StateOf(const std::filesystem::path& path);

}  // namespace engine
