/*
 * Answers questions about the date, clock, locale and machine, letting each thread replace most of
 * the answers. The setters fill that thread's Providers, the getters consult it first, and Reset
 * puts the defaults back.
 */
#include "engine/platform/SystemInfo.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace engine {

namespace {
struct Providers {
    std::function<LocalDate()> date;
    std::function<std::int64_t()> clock;
    std::string graphicsDevice = "null";
    std::string platform = "Linux";
    std::optional<std::string> locale;
    bool imageEffects = true;
};
Providers& P() {
    // A run (or a test) replaces what its own thread reads.
    static thread_local Providers p;
    return p;
}

LocalDate RealToday() {
    std::time_t now = std::time(nullptr);
    // localtime_r fills this local struct, so threads do not share a result buffer as they would
    // with localtime.
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
}  // namespace

LocalDate SystemInfo::Today() {
    // An empty function tests false, so setting an empty provider brings the real date back.
    return P().date ? P().date() : RealToday();
}
std::int64_t SystemInfo::Now() {
    return P().clock ? P().clock() : static_cast<std::int64_t>(std::time(nullptr));
}
std::string SystemInfo::GraphicsDeviceName() {
    return P().graphicsDevice;
}
bool SystemInfo::supportsImageEffects() {
    return P().imageEffects;
}
void SystemInfo::SetSupportsImageEffects(bool value) {
    P().imageEffects = value;
}
std::string SystemInfo::Platform() {
    return P().platform;
}

std::string SystemInfo::Locale() {
    // Tests whether a locale was set, not its content: an empty override still hides the
    // environment.
    if (P().locale) return *P().locale;
    // The first of these that is set wins, as for the C library's message catalogues.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
}

std::string SystemInfo::DeviceName() {
    char host[256] = {};
    // The zeroed buffer and the byte held back keep the name terminated even if it is cut short.
    if (gethostname(host, sizeof host - 1) != 0) return "unknown";
    return host;
}

void SystemInfo::SetDateProvider(std::function<LocalDate()> provider) {
    P().date = std::move(provider);
}
void SystemInfo::SetClockProvider(std::function<std::int64_t()> provider) {
    P().clock = std::move(provider);
}
void SystemInfo::SetGraphicsDeviceName(std::string name) {
    P().graphicsDevice = std::move(name);
}
void SystemInfo::SetPlatform(std::string name) {
    P().platform = std::move(name);
}
void SystemInfo::SetLocale(std::string locale) {
    P().locale = std::move(locale);
}
void SystemInfo::Reset() {
    P() = Providers{};
}

}  // namespace engine
