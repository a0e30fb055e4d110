/*
 * Shares a custom level by copying its file and its optional picture from the sandbox folder into
 * a workshop folder. Upload checks the level, compares the saved file with the level in memory,
 * looks at what already stands in the target, and only then writes. The first step that refuses
 * ends the upload with a reason for the caller and a warning in the log. The target comes from the
 * object's own folder, else from the session's setup, else from the data folder.
 */
#include "persistence/FolderWorkshop.h"

#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/SessionPart.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "persistence/LevelCheck.h"
#include "persistence/PersistenData.h"
#include "persistence/SaveFormat.h"

namespace zarnoth {

namespace fs = std::filesystem;

namespace {

// Larger than any level picture.
constexpr std::size_t kMaxPictureSize = std::size_t{16} << 20;

enum class Entry { Missing, File, Other };

// Looks at the path itself without following a symbolic link, so a link counts as Other even when
// it points to a regular file. A status that cannot be read counts as Missing.
Entry EntryAt(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return Entry::Missing;
    return fs::is_regular_file(status) ? Entry::File : Entry::Other;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The level a workshop file holds, if it holds one at all.
std::optional<SandboxLevelData> LevelIn(const fs::path& path) {
    // A file refused by the decoder gives no level, which Upload treats like a different level and
    // leaves in place.
    try {
        return SaveFormat::DecodeLevelAsStored(SaveFormat::ReadFileBytes(path));
    } catch (const SaveFileError&) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> BytesOf(const fs::path& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!engine::ReadRegularFile(path, kMaxPictureSize, bytes, error)) return std::nullopt;
    return bytes;
}

std::string TextOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

FolderWorkshop::FolderWorkshop(fs::path folder) : folder_(std::move(folder)) {}

WorkshopSetup& FolderWorkshop::setup() {
    return SessionPart<WorkshopSetup>();
}

void FolderWorkshop::SetFolder(fs::path folder) {
    setup().folder = std::move(folder);
}

fs::path FolderWorkshop::ConfiguredFolder() {
    const fs::path& configured = setup().folder;
    // Worked out at each call, so a later SetFolder also moves the uploads of an object that has
    // no folder of its own.
    return configured.empty() ? engine::DataFolder::Path() / "workshop" : configured;
}

fs::path FolderWorkshop::folder() const {
    return folder_.empty() ? ConfiguredFolder() : folder_;
}

bool FolderWorkshop::Upload(const SandboxLevelData& level, std::string& error) {
    auto fail = [&](std::string why) {
        error = std::move(why);
        engine::Log::Warning("The level " + Quoted(level.levelName) + " is not shared: " + error);
        return false;
    };
    if (const std::string problem = LevelProblem(level); !problem.empty())
        return fail("the level cannot be shared: " + problem);

    const fs::path levels = PersistenData::sandboxPath();
    // The bytes of the local file are kept because the workshop copy is written from them, not
    // encoded again from the level.
    std::vector<std::uint8_t> levelBytes;
    const LevelRead local =
        PersistenData::ReadSandboxLevelChecked(levels / level.fileName(), &levelBytes);
    if (!local.ok()) return fail(local.error);
    if (!SameLevel(*local.level, level)) {
        return fail("the level file " + local.file.string() +
                    " holds another version of the level; save the level before sharing it");
    }

    fs::path target;
    // An exception while the folder is worked out becomes an ordinary refusal instead of leaving
    // Upload.
    try {
        target = folder();
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) return fail("cannot make the workshop folder " + target.string() + ": " + ec.message());

    const fs::path levelCopy = target / level.fileName();
    bool alreadyThere = false;
    switch (EntryAt(levelCopy)) {
        case Entry::Missing:
            break;
        case Entry::Other:
            return fail("the workshop holds something else named " + levelCopy.string() +
                        "; it is not replaced");
        case Entry::File: {
            const std::optional<SandboxLevelData> there = LevelIn(levelCopy);
            if (!there || !SameLevel(*there, level)) {
                return fail("the workshop already holds a different level named " +
                            Quoted(level.levelName) + " (" + levelCopy.string() +
                            "); it is not replaced: give your level another name to share it");
            }
            // Sharing the same level again still goes through the writes below; the flag only lets
            // its picture replace the one already there.
            alreadyThere = true;
            break;
        }
    }

    // The picture is optional; a link or a folder in its place is not.
    const fs::path picture = levels / level.fileImage();
    const fs::path pictureCopy = target / level.fileImage();
    std::optional<std::vector<std::uint8_t>> pictureBytes;
    const Entry pictureEntry = EntryAt(picture);
    if (pictureEntry == Entry::Other)
        return fail("the picture " + picture.string() + " is not a plain file");
    if (pictureEntry == Entry::File) {
        std::string readError;
        pictureBytes = BytesOf(picture, readError);
        if (!pictureBytes) return fail(readError);
    }
    const Entry pictureThere = EntryAt(pictureCopy);
    if (pictureBytes) {
        if (pictureThere == Entry::Other) {
            return fail("the workshop holds something else named " + pictureCopy.string() +
                        "; it is not replaced");
        }
        // When the level is new to the folder, a file under the picture's name may belong to
        // something else, so only identical bytes are accepted. A picture that cannot be read
        // counts as different.
        if (pictureThere == Entry::File && !alreadyThere) {
            std::string readError;
            const auto theirs = BytesOf(pictureCopy, readError);
            if (!theirs || *theirs != *pictureBytes) {
                return fail("the workshop already holds a different picture named " +
                            pictureCopy.string() + "; it is not replaced");
            }
        }
        std::string writeError;
        if (!engine::WriteFileAtomically(pictureCopy, TextOf(*pictureBytes), &writeError))
            return fail(writeError);
    }
    std::string writeError;
    // The level file goes last, so a newly shared level does not appear before its picture.
    // pictureThere still holds the state from before the write, so the cleanup removes a picture
    // this call created but not one that stood there earlier.
    if (!engine::WriteFileAtomically(levelCopy, TextOf(levelBytes), &writeError)) {
        // A picture without its level would only stand in the way of the next share.
        if (pictureBytes && pictureThere == Entry::Missing) fs::remove(pictureCopy, ec);
        return fail(writeError);
    }
    engine::Log::Info("The level " + Quoted(level.levelName) + " is shared as " +
                      levelCopy.string());
    return true;
}

}  // namespace zarnoth
