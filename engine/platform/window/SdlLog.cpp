#include "SdlLog.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

using WaylandLogHandler = void (*)(const char* fmt, va_list args);
using WaylandSetLogHandler = void (*)(WaylandLogHandler handler);

std::once_flag routeOnce;

void SdlOutput(void*, int, SDL_LogPriority priority, const char* message) {
    const std::string text = std::string("SDL: ") + (message ? message : "");
    if (priority >= SDL_LOG_PRIORITY_ERROR)
        Log::Warning(text);
    else
        Log::Debug(text);
}

// Without a Wayland session the library says so on stderr while SDL looks for one.
void WaylandOutput(const char* fmt, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, args);
    std::string line = std::string("Wayland: ") + text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    Log::Debug(line);
}

}  // namespace

void RouteWindowLibraryLogs() {
    std::call_once(routeOnce, [] {
        SDL_LogSetOutputFunction(&SdlOutput, nullptr);
        // The copy SDL loads when it looks for a Wayland display; it stays loaded.
        if (void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL)) {
            auto set =
                reinterpret_cast<WaylandSetLogHandler>(dlsym(wayland, "wl_log_set_handler_client"));
            if (set) set(&WaylandOutput);
        }
    });
}

}  // namespace engine
