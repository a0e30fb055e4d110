#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct LocalDate {
    int year = 1970, month = 1, day = 1;
    bool operator==(const LocalDate&) const = default;
};

// Facts about the machine the game runs on. Each has a provider that tests (or a
// platform backend) may replace; Reset() restores the real ones.
namespace SystemInfo {
LocalDate Today();
// The system clock in whole seconds since 1970 (UTC). The player may set it anywhere, back
// in time included: what depends on it keeps its own last reading.
std::int64_t Now();
// The graphics device's name ("llvmpipe ...", a GPU's name, or "null" headless).
std::string GraphicsDeviceName();
// Whether the device renders into textures for screen effects (both backends do).
bool supportsImageEffects();
void SetSupportsImageEffects(bool value);
// The platform's identity: "Linux", "Android", ...
std::string Platform();
std::string DeviceName();
// The user's locale ("ja_JP.UTF-8"), from LC_ALL, LC_MESSAGES or LANG; empty when unset.
std::string Locale();

void SetDateProvider(std::function<LocalDate()> provider);
void SetClockProvider(std::function<std::int64_t()> provider);
void SetGraphicsDeviceName(std::string name);
void SetPlatform(std::string name);
void SetLocale(std::string locale);
void Reset();
}  // namespace SystemInfo

}  // namespace engine
