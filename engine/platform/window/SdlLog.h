#pragma once

namespace engine {

// SDL's own log and that of the Wayland client library it tries first go to our log (at
// debug level, SDL's errors as warnings) instead of straight to stderr. Safe to call again.
void RouteWindowLibraryLogs();

}  // namespace engine
