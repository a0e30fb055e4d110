/*
 * Keeps key-value settings in one JSON object per thread, read from preferences.json on first use.
 * Getters and setters work on that object in memory, and only Save writes it back. Reload drops
 * it, so unsaved changes are lost and the next access reads the file again.
 */
#include "engine/platform/Preferences.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/OutsideFile.h"

namespace engine {

namespace {
using nlohmann::json;

std::optional<json>& Cache() {
    // The preferences of the data folder of this thread's run.
    static thread_local std::optional<json> cache;
    return cache;
}

std::filesystem::path FilePath() {
    return DataFolder::Path() / "preferences.json";
}

json& Data() {
    auto& cache = Cache();
    if (cache) return *cache;
    // An empty object goes in before the file is touched, so each early return below has something
    // to refer to, and a failed load is not tried again until Reload.
    cache = json::object();
    std::filesystem::path path;
    try {
        path = FilePath();
    } catch (const std::exception& e) {
        Log::Warning(std::string("Preferences: ") + e.what());
        return *cache;
    }
    // A missing file is an ordinary first start: no warning, and nothing to move aside.
    if (StateOf(path) == FileState::Missing) return *cache;
    // Starts as JSON null, so a refused read, a parse error and valid JSON of another type, such
    // as [1], all fail the is_object test below.
    json parsed;
    std::string text;
    std::string problem;
    if (!ReadOutsideFile(path, kPreferencesFile, text, problem)) {
        problem = "refused: " + problem;
    } else {
        std::string why = "not a JSON object";
        try {
            parsed = ParseJsonText(text);
        } catch (const JsonTextError& e) {
            why = Describe(e);
        }
        problem = path.string() + " is unreadable (" + why + ")";
    }
    if (parsed.is_object()) {
        cache = std::move(parsed);
    } else {
        // Keep the broken file for inspection instead of overwriting it on the next save.
        auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        std::filesystem::path aside = path;
        aside += ".unreadable-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        Log::Warning("Preferences file " + problem + "; kept as " + aside.string());
    }
    return *cache;
}
}  // namespace

bool Preferences::HasKey(const std::string& key) {
    return Data().contains(key);
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    auto& d = Data();
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) {
    auto& d = Data();
    auto it = d.find(key);
    // A value stored as 3.0 is not an integer and gives the fallback, while GetFloat accepts both
    // 3 and 3.0.
    return it != d.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) {
    auto& d = Data();
    auto it = d.find(key);
    return it != d.end() && it->is_number() ? it->get<float>() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Data()[key] = value;
}
void Preferences::SetInt(const std::string& key, int value) {
    Data()[key] = value;
}
void Preferences::SetFloat(const std::string& key, float value) {
    Data()[key] = value;
}
void Preferences::DeleteKey(const std::string& key) {
    Data().erase(key);
}
void Preferences::DeleteAll() {
    // Clears memory only; the file keeps its keys until Save.
    Data() = json::object();
}

bool Preferences::Save() {
    std::string error;
    try {
        // Finding the path can throw, and so can dump on a string that is not valid UTF-8; both
        // end as a warning and false.
        if (WriteFileAtomically(FilePath(), Data().dump(2) + "\n", &error)) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Warning("Preferences not saved: " + error);
    return false;
}

void Preferences::Reload() {
    Cache().reset();
}

}  // namespace engine
