#pragma once

// The small client of the online service: query parameters, the match-id check and the reading
// of JSON answers. The service is switched off (`PersistenData::records().useServer` is false and
// no endpoint is configured), so nothing is ever sent; the shapes stay fixed for whoever uses them.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "persistence/OnlineMatches.h"
#include "persistence/SharedLevels.h"
#include "persistence/Workshop.h"

namespace zarnoth {

using JsonDocument = nlohmann::json;

namespace OnlineRequests {

// Path of the service script on its host.
inline constexpr const char* kScriptPath = "/ZRN/fnc_100.php";

// Sends one GET and calls `done` once with the connection error (empty when none) and the
// answer's body. Replaceable; the default has no client and answers with an error at once.
using GetSender = std::function<void(
    const std::string& url, std::function<void(std::string error, std::string body)> done)>;
GetSender DefaultSender();

// The way a run reaches the online service. One per game session.
struct OnlineLink {
    GetSender sender = DefaultSender();
    // The ranked matches of the configured service (not owned); null when none is.
    OnlineMatches* matches = nullptr;
    // The shared levels of the configured service (not owned); null when none is.
    SharedLevels* levels = nullptr;
    // Where the level maker shares levels to with a service; none for the workshop folder.
    std::shared_ptr<WorkshopService> workshop;
};

// The session's ranked matches, null without a service.
OnlineMatches* Matches();
// The session's shared levels, null without a service.
SharedLevels* Levels();
// The session's online workshop, null without a service.
std::shared_ptr<WorkshopService> Workshop();

// The sender of the session the running engine belongs to.
GetSender& Sender();

// serv_addr + the script path + "?fnc=" + the function name + the parameters.
std::string RequestUrl(const std::string& function, const std::string& parameters);

std::string param_getID();
std::string param_SP();
// Regathers the owned list first.
std::string param_animalList();
std::string param_CampaignProgresses();
std::string param_gamesPlayeds();

// Asks the service about a match id when the service is on and no check is out; then hides
// the loading panel. Ends at once while the service is off.
engine::Routine CheckMatchId(std::uint64_t sid);

// None (with a log line) for an empty text; throws std::runtime_error for text that is not JSON.
std::optional<JsonDocument> ParseJson(const std::string& text);
// The text of the first element named `key` at any depth ("a/b": member b of an element a);
// "null_value" when there is no document or no such element.
std::string GetJsonValue(const std::optional<JsonDocument>& document, const std::string& key);
bool IsFailStatus(const std::optional<JsonDocument>& document);
// Logs and reports a connection error or a "fail" answer.
bool HasRequestFailed(const std::string& requestError, const std::optional<JsonDocument>& document);

}  // namespace OnlineRequests
}  // namespace zarnoth
