// preferences.json: any file either is kept aside as unreadable or gives values of every kind
// for every key; saved again, the preferences read back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Preferences.h"

using zarnoth_fuzz::Expect;
namespace fs = std::filesystem;
namespace Preferences = engine::Preferences;

namespace {

// A data folder of this process, in memory where the machine has such a folder; removed at
// the end of the run.
const fs::path& Folder() {
    // The path is allocated once, on the first call, and never deleted, so the exit handler below
    // can still read it when the process ends.
    static const fs::path* const folder = [] {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* f = new fs::path(base / ("zarnoth-fuzz-preferences-" + std::to_string(::getpid())));
        // Process ids are reused, so a folder of this name may be left from an earlier run.
        fs::remove_all(*f, ec);
        fs::create_directories(*f);
        engine::DataFolder::Override(*f);
        return f;
    }();
    // A static initialiser runs once, so the exit handler is registered a single time however many
    // inputs the process takes.
    static const bool removed = [] {
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*folder, ignored);
        });
        return true;
    }();
    (void)removed;
    return *folder;
}

// One process runs many inputs, so the files of the last one, including a copy kept aside, must go
// before the next is written.
void Empty(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    const fs::path& folder = Folder();
    Empty(folder);
    {
        std::ofstream out(folder / "preferences.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Drops what the previous input left in memory and reads the file just written.
    Preferences::Reload();
    nlohmann::json document;
    try {
        document = engine::ParseJsonText(zarnoth_fuzz::Text(data, size));
    } catch (const engine::JsonTextError&) {
        // Null is not an object, so text that fails to parse takes the same path below as valid
        // JSON of another shape, such as [1].
        document = nullptr;
    }
    if (!document.is_object()) {
        Expect(!Preferences::HasKey("volume"), "an unreadable file reads as empty");
        Expect(!fs::exists(folder / "preferences.json"), "an unreadable file is kept aside");
        return 0;
    }
    for (const auto& item : document.items()) {
        Expect(Preferences::HasKey(item.key()), "every key of the file is there");
        (void)Preferences::GetString(item.key());
        (void)Preferences::GetInt(item.key());
        (void)Preferences::GetFloat(item.key());
    }
    // This may overwrite a key of the same name in the input, which is why the text comparison
    // below skips it.
    Preferences::SetInt("fuzz.int", 7);
    Expect(Preferences::Save(), "the preferences save");
    Preferences::Reload();
    Expect(Preferences::GetInt("fuzz.int") == 7, "a saved value reads back");
    for (const auto& item : document.items()) {
        // Only texts are compared; numbers and other kinds were merely read through each getter
        // above.
        if (!item.value().is_string() || item.key() == "fuzz.int") continue;
        Expect(Preferences::GetString(item.key()) == item.value().get<std::string>(),
               "saved texts read back the same");
    }
    Preferences::Reload();
    return 0;
}
