/*
 * Runs the platform layer against the real file system, with links, FIFOs, devices and forked
 * processes in the places where ordinary files or a single process would be expected. The file
 * tests work inside DataFolder::Path(), and those that count entries rely on it being empty at the
 * start. A refusal is checked in two ways: by the result with its error text, and by looking for
 * side effects such as a link's target being created or a temporary file left over. The process
 * tests fork children that leave through _exit and report by exit status or simply by having
 * ended.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <fstream>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/OutsideFile.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"

using namespace engine;

namespace {

class PlatformTest : public testing_support::EngineTest {};

TEST_F(PlatformTest, PreferencesSurviveAReloadAndABrokenFileIsKeptAside) {
    Preferences::SetString("VersionNum", "3");
    Preferences::SetInt("count", 4);
    ASSERT_TRUE(Preferences::Save());
    // Reads the file again, so the values checked next have been through the disk and not just
    // through memory.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("VersionNum"), "3");
    EXPECT_EQ(Preferences::GetInt("count"), 4);
    EXPECT_EQ(Preferences::GetString("missing", "none"), "none");
    // The stored value is the text "3". It is not converted, and the caller's fallback comes back.
    EXPECT_EQ(Preferences::GetInt("VersionNum", -1), -1) << "a text is not an integer";

    // The unnamed stream closes at the end of the statement, so the text is on file before Reload
    // reads it.
    std::ofstream(DataFolder::Path() / "preferences.json") << "{ not json";
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("VersionNum"));
    EXPECT_TRUE(Log::Contains("unreadable"));
    int kept = 0;
    // Each match adds 1. The broken file must have been moved aside exactly once, under a name
    // that starts with this prefix.
    for (auto& entry : std::filesystem::directory_iterator(DataFolder::Path()))
        kept += entry.path().filename().string().starts_with("preferences.json.unreadable-");
    EXPECT_EQ(kept, 1);

    // Numbers no double holds and documents nested past any file are unreadable too.
    for (const std::string& text : {std::string(R"({"volume": 1e400})"),
                                    std::string(100000, '[') + std::string(100000, ']')}) {
        // A double ends near 1.8e308, so 1e400 overflows; the second text opens 100000 arrays
        // against a limit of 128 levels. Both must end in an ordinary refusal, not in infinity or
        // an exhausted stack.
        std::ofstream(DataFolder::Path() / "preferences.json") << text;
        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("volume"));
    }
    EXPECT_TRUE(Log::Contains("number overflow parsing '1e400' (at /volume)"));
    EXPECT_TRUE(Log::Contains("nested deeper than 128 levels"));
}

TEST_F(PlatformTest, AtomicWriteReplacesWholeFilesAndKeepsTheOldOneOnFailure) {
    auto path = DataFolder::Path() / "save.bin";
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "second");
    std::string error;
    // The parent folder does not exist, so no temporary file can be created there; the error has
    // to name the path.
    EXPECT_FALSE(WriteFileAtomically(DataFolder::Path() / "no-such-dir" / "x", "y", &error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos);
}

// Gives back the bytes unchanged. A file that cannot be opened reads as empty text, so this alone
// does not tell a missing file from an empty one.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Records the steps of a write and what stands at the temporary path meanwhile.
class StepLog : public WriteStepObserver {
  public:
    // The path is ignored; the order of the steps is what gets compared.
    void OnStep(const std::filesystem::path&, WriteStep step) override { steps.push_back(step); }
    std::vector<WriteStep> steps;
};

TEST_F(PlatformTest, AtomicWriteNeverFollowsALinkPlantedBesideTheFile) {
    namespace fs = std::filesystem;
    const fs::path folder = DataFolder::Path();
    const fs::path path = folder / "save.bin";
    const fs::path victim = folder / "victim.txt";
    std::ofstream(victim) << "keep me";
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    // Links at the names a writer might pick, dangling and not.
    fs::create_symlink(victim, folder / "save.bin.tmp");
    fs::create_symlink(folder / "nowhere", folder / "save.bin.new");

    StepLog log;
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", &error, &log)) << error;
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(ReadText(victim), "keep me");
    // symlink_status looks at the link itself, so this shows that the planted link was neither
    // replaced nor removed.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "save.bin.tmp")));
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    // The data is flushed before the rename, so the final name cannot point at unwritten content
    // after a crash. The folder is flushed last, to make the rename itself durable.
    EXPECT_EQ(log.steps, (std::vector<WriteStep>{WriteStep::TemporaryCreated, WriteStep::Written,
                                                 WriteStep::Flushed, WriteStep::Renamed,
                                                 WriteStep::FolderFlushed}));
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    // The four are save.bin, victim.txt and the two planted links.
    EXPECT_EQ(files, 4);

    // A name whose temporary file would be too long is refused before anything is written.
    EXPECT_FALSE(
        WriteFileAtomically(folder / std::string(kMaxAtomicFileName + 1, 'n'), "x", &error));
    // The longest permitted name still works; one character more was refused above.
    EXPECT_TRUE(WriteFileAtomically(folder / std::string(kMaxAtomicFileName, 'n'), "x", &error))
        << error;
}

TEST_F(PlatformTest, OnlyRegularFilesAreRead) {
    namespace fs = std::filesystem;
    const fs::path folder = DataFolder::Path();
    // Opening a FIFO for reading normally blocks until a writer comes, so the reader has to
    // recognise it without hanging.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_directory(folder / "folder");
    fs::create_symlink(folder / "gone", folder / "dangling");
    std::ofstream(folder / "big") << std::string(100, 'x');
    fs::create_symlink(folder / "big", folder / "link");

    struct Case {
        fs::path path;
        const char* error;
    };
    // Each entry fails for its own reason, and the error must give both that reason and the path.
    // /dev/zero would never reach an end if it were read, and the file of 100 bytes is one over
    // the limit of 99 used below.
    const Case cases[] = {
        {"/dev/zero", "not a regular file"},
        {folder / "fifo", "not a regular file"},
        {folder / "folder", "not a regular file"},
        {folder / "dangling", "a link to a file that does not exist"},
        {folder / "missing", "No such file"},
        {folder / "big", "more than the 99"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ReadRegularFile(c.path, 99, bytes, error)) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The limit is inclusive: 100 bytes pass with a limit of 100. This reader also follows a link
    // when it leads to a regular file.
    ASSERT_TRUE(ReadRegularFile(folder / "link", 100, bytes, error)) << error;
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_EQ(StateOf(folder / "dangling"), FileState::DanglingLink);
    EXPECT_EQ(StateOf(folder / "missing"), FileState::Missing);
    // Present means that something stands at the path, not that it can be read: the FIFO counts
    // although ReadRegularFile refuses it.
    EXPECT_EQ(StateOf(folder / "fifo"), FileState::Present);
}

TEST_F(PlatformTest, AFileOfTheGamesOwnIsNeverReadThroughALink) {
    namespace fs = std::filesystem;
    const fs::path folder = DataFolder::Path();
    std::ofstream(folder / "preferences.json") << "{}";
    fs::create_symlink(folder / "preferences.json", folder / "linked.json");
    fs::create_symlink("/dev/zero", folder / "zero.json");
    // A file past its kind's size costs no disk: the size alone refuses it.
    {
        // Creates the file empty, because truncate needs an existing one. It is then stretched to
        // 1048577 bytes, one over the limit, without any data being written.
        std::ofstream(folder / "huge.json");
        ASSERT_EQ(::truncate((folder / "huge.json").c_str(),
                             static_cast<off_t>(kPreferencesFile.maxSize) + 1),
                  0);
    }
    struct Case {
        fs::path path;
        const char* error;
    };
    const Case cases[] = {
        {folder / "linked.json", "a link, where the game keeps a file of its own"},
        {folder / "zero.json", "a link, where the game keeps a file of its own"},
        {folder / "huge.json", "more than the 1048576"},
    };
    for (const Case& c : cases) {
        std::string text, error;
        EXPECT_FALSE(ReadOutsideFile(c.path, kPreferencesFile, text, error)) << c.path;
        // Position 0 means that the message opens with the path and a colon.
        EXPECT_EQ(error.find(c.path.string() + ": "), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A file the player keeps elsewhere (a script, a replay) may be a link.
    std::string text, error;
    // The same link was refused above as a preferences file. The kind passed in decides whether
    // links are followed.
    ASSERT_TRUE(ReadOutsideFile(folder / "linked.json", kScriptFile, text, error)) << error;
    EXPECT_EQ(text, "{}");
    // Read by its real name the file is accepted, so the earlier refusal was due to the link and
    // not to the content.
    ASSERT_TRUE(ReadOutsideFile(folder / "preferences.json", kPreferencesFile, text, error))
        << error;
}

// What a lock attempt in another process on `folder` comes to.
DataFolderLock::Outcome AcquireInChild(const std::filesystem::path& folder,
                                       DataFolderLock::Mode mode) {
    // The attempt needs a real second process. The child hands the outcome back as its exit
    // status, which carries 8 bits, and leaves by _exit so that neither the test runner's exit
    // handlers nor its copied output buffers run twice. Ending the child also drops a lock it
    // obtained, so a result of Held leaves the folder free for the next attempt.
    const pid_t pid = ::fork();
    if (pid == 0) {
        DataFolderLock lock;
        std::string message;
        ::_exit(static_cast<int>(lock.Acquire(folder, message, mode)));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return static_cast<DataFolderLock::Outcome>(WEXITSTATUS(status));
}

TEST_F(PlatformTest, OneProcessHoldsADataFolderAndASecondIsToldWhichOne) {
    using Outcome = DataFolderLock::Outcome;
    using Mode = DataFolderLock::Mode;
    const std::filesystem::path folder = DataFolder::Path() / "player";
    DataFolderLock game;
    std::string message;
    // The "player" folder does not exist yet; Acquire creates it along with the lock file.
    ASSERT_EQ(game.Acquire(folder, message), Outcome::Held) << message;
    // The holder's process number is written to the lock file, and the refusal message below
    // reports the same number.
    EXPECT_EQ(ReadText(folder / DataFolderLock::kFileName), std::to_string(::getpid()) + "\n");

    // Another process, and another holder in this one, are refused in either mode.
    EXPECT_EQ(AcquireInChild(folder, Mode::Exclusive), Outcome::InUse);
    EXPECT_EQ(AcquireInChild(folder, Mode::Shared), Outcome::InUse);
    DataFolderLock second;
    // A second lock object in the same process is refused too, so the lock belongs to the object
    // and not to the process.
    EXPECT_EQ(second.Acquire(folder, message), Outcome::InUse);
    EXPECT_EQ(message, "the data folder " + folder.string() +
                           " is in use by another Zarnoth (process " + std::to_string(::getpid()) +
                           "); close it first, or give another --data-dir");
    EXPECT_FALSE(second.held());

    // Once it is let go (or its process ends), the folder is free again.
    game.Release();
    // The child's hold ended with the child, which is why the next line can take the folder in
    // this process.
    EXPECT_EQ(AcquireInChild(folder, Mode::Exclusive), Outcome::Held);
    ASSERT_EQ(second.Acquire(folder, message), Outcome::Held) << message;
    second.Release();

    // Shared holders (imports) go side by side, not beside an exclusive one.
    DataFolderLock import, otherImport;
    ASSERT_EQ(import.Acquire(folder, message, Mode::Shared), Outcome::Held) << message;
    EXPECT_EQ(otherImport.Acquire(folder, message, Mode::Shared), Outcome::Held) << message;
    EXPECT_EQ(AcquireInChild(folder, Mode::Shared), Outcome::Held);
    // Shared holds are still open in this process, so an exclusive request has to fail although a
    // shared one just succeeded.
    EXPECT_EQ(AcquireInChild(folder, Mode::Exclusive), Outcome::InUse);
}

TEST_F(PlatformTest, AFolderThatCannotHoldTheLockIsRefusedByName) {
    namespace fs = std::filesystem;
    const fs::path root = DataFolder::Path();
    std::ofstream(root / "a-file") << "x";
    fs::create_directories(root / "fifo");
    // A FIFO under the lock file's own name: the attempt must fail rather than wait for the other
    // end.
    ASSERT_EQ(::mkfifo((root / "fifo" / DataFolderLock::kFileName).c_str(), 0644), 0);
    fs::create_directories(root / "link");
    // The link's target does not exist. Following it while creating the lock file would make
    // "elsewhere" appear, which the last check rules out.
    fs::create_symlink(root / "elsewhere", root / "link" / DataFolderLock::kFileName);
    struct Case {
        fs::path folder;
        const char* message;
    };
    // Covers an empty name, a file where a folder is needed, a folder that would lie below a file,
    // and two folders whose lock file name is already taken by something unsuitable.
    const Case cases[] = {
        {"", "the data folder's name is empty"},
        {root / "a-file", "cannot use the data folder"},
        {root / "a-file" / "below", "cannot use the data folder"},
        {root / "fifo", "is not a regular file"},
        {root / "link", "cannot lock the data folder"},
    };
    for (const Case& c : cases) {
        DataFolderLock lock;
        std::string message;
        EXPECT_EQ(lock.Acquire(c.folder, message), DataFolderLock::Outcome::Unusable) << c.folder;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_NE(message.find(c.folder.string()), std::string::npos) << message;
    }
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

TEST_F(PlatformTest, TheStartUpCleanupLeavesARunningWritersTemporaryFilesAlone) {
    namespace fs = std::filesystem;
    const fs::path folder = DataFolder::Path();
    const fs::path save = folder / "save.bin";
    // A writer that is still running (it waits on a pipe), and one that has ended.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t running = ::fork();
    if (running == 0) {
        char c;
        ::close(pipeEnds[1]);
        // Blocks until the parent closes its write end. The child has closed its own copy of that
        // end first; otherwise the pipe would never report its end and the child would wait
        // forever.
        [[maybe_unused]] const ssize_t n = ::read(pipeEnds[0], &c, 1);
        ::_exit(0);
    }
    ::close(pipeEnds[0]);
    const pid_t ended = ::fork();
    // This child ends at once. The wait that follows also reaps it, since an unreaped process
    // still occupies its number and could pass for a running one.
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    auto temporaryOf = [&](pid_t pid) {
        char name[32];
        // The name carries the writer's process number as at least six hex digits, followed by 00.
        // Process 4660 is 0x1234, which gives save.bin.00123400.tmp.
        std::snprintf(name, sizeof name, "save.bin.%06x00.tmp", static_cast<unsigned>(pid));
        std::ofstream(folder / name) << "half";
        return folder / name;
    };
    const fs::path runningOne = temporaryOf(running);
    const fs::path endedOne = temporaryOf(ended);
    const fs::path ours = temporaryOf(::getpid());

    // Only the ended writer's file may go. The waiting child and this process are both alive, so
    // their files must stay.
    RemoveStaleTemporaries(save);
    EXPECT_TRUE(fs::exists(runningOne));
    EXPECT_TRUE(fs::exists(ours));
    EXPECT_FALSE(fs::exists(endedOne));

    ::close(pipeEnds[1]);
    ::waitpid(running, nullptr, 0);
    // The waiting child has now ended and been reaped, so the file that was spared a moment ago
    // counts as stale. This process still runs and keeps its own.
    RemoveStaleTemporaries(save);
    EXPECT_FALSE(fs::exists(runningOne));
    EXPECT_TRUE(fs::exists(ours));
}

TEST_F(PlatformTest, ANewFileIsAddedWholeAndNeverReplacesOne) {
    namespace fs = std::filesystem;
    const fs::path folder = DataFolder::Path() / "levels";
    fs::create_directories(folder);
    std::string error;
    ASSERT_EQ(CreateFileAtomically(folder / "level.zrn", "first", &error), CreateResult::Created)
        << error;
    // An existing file is reported with its own result, apart from Failed, and its content stays
    // "first".
    EXPECT_EQ(CreateFileAtomically(folder / "level.zrn", "second", &error),
              CreateResult::AlreadyThere);
    EXPECT_EQ(ReadText(folder / "level.zrn"), "first");
    // A link at the name, even to nothing, is there too and is not followed.
    fs::create_symlink(folder / "nowhere", folder / "linked.zrn");
    EXPECT_EQ(CreateFileAtomically(folder / "linked.zrn", "x", &error), CreateResult::AlreadyThere);
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_EQ(CreateFileAtomically(folder / "no-such-folder" / "a.zrn", "x", &error),
              CreateResult::Failed);
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    // Nothing else is left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"level.zrn", "linked.zrn"}));
}

// Counts this process's open descriptors through /proc. The one used to list the folder is counted
// as well, but equally in each call, so two results can be compared.
int OpenFiles() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

int Occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST_F(PlatformTest, TheLogWritesOneFileOnceHoweverOftenItIsOpened) {
    const std::string first = (DataFolder::Path() / "first.log").string();
    const std::string second = (DataFolder::Path() / "second.log").string();
    ASSERT_TRUE(Log::OpenFile(first));
    // The baseline is taken with one log file open. Opening it again, or switching to another
    // file, must bring the count back to this number, or descriptors are leaking.
    const int open = OpenFiles();
    for (int run = 0; run < 20; ++run) ASSERT_TRUE(Log::OpenFile(first));
    EXPECT_EQ(OpenFiles(), open);
    Log::Warning("once-per-line");
    // If each of the 21 opens had added an output, the line would appear 21 times.
    EXPECT_EQ(Occurrences(ReadText(first), "once-per-line"), 1);

    // Another file takes the place of the first.
    ASSERT_TRUE(Log::OpenFile(second));
    EXPECT_EQ(OpenFiles(), open);
    Log::Warning("only-in-the-second");
    EXPECT_EQ(Occurrences(ReadText(first), "only-in-the-second"), 0);
    EXPECT_EQ(Occurrences(ReadText(second), "only-in-the-second"), 1);
    EXPECT_FALSE(Log::OpenFile(first + "/x.log"));  // under a file
    Log::Warning("still-in-the-second");
    // A failed open must leave the current log in place, so the warning still arrives in the
    // second file.
    EXPECT_EQ(Occurrences(ReadText(second), "still-in-the-second"), 1);

    // A link, a FIFO or a device in the log's place is refused; the file before is kept.
    namespace fs = std::filesystem;
    const fs::path folder = DataFolder::Path();
    std::ofstream(folder / "target.txt") << "kept";
    fs::create_symlink(folder / "target.txt", folder / "linked.log");
    fs::create_symlink(folder / "gone.txt", folder / "dangling.log");
    ASSERT_EQ(::mkfifo((folder / "fifo.log").c_str(), 0644), 0);
    // The working link, the dangling one and the FIFO must each be turned down without writing to
    // a target, creating one, or blocking.
    for (const char* name : {"linked.log", "dangling.log", "fifo.log"})
        EXPECT_FALSE(Log::OpenFile((folder / name).string())) << name;
    EXPECT_FALSE(Log::OpenFile("/dev/null"));
    Log::Warning("not-through-the-link");
    EXPECT_EQ(ReadText(folder / "target.txt"), "kept");
    EXPECT_FALSE(fs::exists(folder / "gone.txt"));
    EXPECT_EQ(Occurrences(ReadText(second), "not-through-the-link"), 1);
}

TEST_F(PlatformTest, ProvidersCanBeReplaced) {
    SystemInfo::SetDateProvider([] { return LocalDate{2026, 12, 30}; });
    EXPECT_EQ(SystemInfo::Today(), (LocalDate{2026, 12, 30}));
    SystemInfo::SetGraphicsDeviceName("Mali-400");
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Mali-400");
    // Drops the replaced values; the device name goes back to the text "null".
    SystemInfo::Reset();
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "null");
}

TEST_F(PlatformTest, LayersAreNamedAndMasked) {
    ASSERT_TRUE(LayerMask::SetLayerName(8, "airport"));
    EXPECT_FALSE(LayerMask::SetLayerName(9, "airport")) << "names are unique";
    EXPECT_FALSE(LayerMask::SetLayerName(0, "ground")) << "layer 0 is Default";
    EXPECT_EQ(LayerMask::NameToLayer("airport"), 8);
    // An unknown name gives -1, which no layer uses.
    EXPECT_EQ(LayerMask::NameToLayer("nowhere"), -1);
    // Default is bit 0 (0x001) and airport is bit 8 (0x100), which makes 0x101. The unknown name
    // adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Default", "airport", "nowhere"}), 0x101u);
}

}  // namespace
