#pragma once

#include <string>

namespace engine {

// Key/value preferences of the player, kept in one file ("preferences.json" in the
// data folder) that is loaded on first use and written atomically by Save().
// A missing or unreadable file reads as empty (an unreadable one is kept aside).
namespace Preferences {
bool HasKey(const std::string& key);
std::string GetString(const std::string& key, const std::string& fallback = "");
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0.0f);
void SetString(const std::string& key, const std::string& value);
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes the file now; false (with a warning in the log) when it cannot be written.
bool Save();
// Forgets what is in memory so the next read loads the file again (a new data folder).
void Reload();
}  // namespace Preferences

}  // namespace engine
