#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One game per data folder: an advisory lock on `kFileName` in the folder, held for as long
// as the object lives (or until Release), with the holder's process id written in the file
// so a second one can say who holds it. Every process that writes in a data folder takes it
// first; the lock goes with the process, so a game that was killed holds nothing.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "zarnoth.lock";

    enum class Mode {
        Exclusive,  // the game, and tools that write its saves: one at a time
        Shared,     // tools that only add files that never replace one (imports): side by
                    // side, but not beside an exclusive holder
    };

    enum class Outcome {
        Held,      // the folder is this process's until the lock is released
        InUse,     // another process holds it
        Unusable,  // no folder by that name can be made (empty name, a file there, ...)
        ReadOnly,  // the folder cannot be written at all, so nothing in it can be lost
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Creates the folder when missing and takes its lock without waiting. `message` says,
    // naming the folder, why it was not taken (and which process holds it).
    Outcome Acquire(const std::filesystem::path& folder, std::string& message,
                    Mode mode = Mode::Exclusive);
    void Release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace engine
