/*
 * Builds request addresses from the player's records, sends the match-id check through the
 * session's sender and reads values out of JSON answers. Each param_ function gives a piece that
 * starts with "&", which RequestUrl can append after the function name. On the reading side
 * ParseJson turns a body into a document, GetJsonValue searches it, and the failure checks rest on
 * that search. Depth limits on parsing, searching and logging keep a deeply nested answer from
 * using up the call stack.
 */
#include "persistence/OnlineRequests.h"

#include <memory>
#include <string_view>
#include <vector>

#include "core/SessionPart.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonText.h"
#include "persistence/PersistenData.h"
#include "persistence/PersistenceSeams.h"

namespace zarnoth::OnlineRequests {

namespace {

// Deeper than any answer of the service; every walk of an answer stops there.
constexpr int kMaxAnswerDepth = 64;
// Answers nested deeper than this are not read at all.
constexpr std::size_t kMaxAnswerParseDepth = 512;

// Gives at least one part, which FindElement needs for parts.front(): "a/b" gives "a" and "b", and
// an empty key gives one empty part.
std::vector<std::string> SplitKey(const std::string& key) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = key.find('/', start);
        parts.push_back(key.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// A string comes back without quotes, other values as their JSON text, so the number 12 gives
// "12".
std::string TextOf(const JsonDocument& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Most of an answer written to the log.
constexpr std::size_t kShownAnswer = 2000;

// Keeps its own stack instead of recursing, so the check itself cannot exhaust the call stack. The
// root has depth 0 and only objects and arrays count: with a limit of 1, [1] is within it and
// [[1]] is deeper.
bool DeeperThan(const JsonDocument& document, std::size_t limit) {
    std::vector<std::pair<const JsonDocument*, std::size_t>> open{{&document, 0}};
    while (!open.empty()) {
        auto [node, depth] = open.back();
        open.pop_back();
        if (!node->is_structured()) continue;
        if (depth >= limit) return true;
        for (const JsonDocument& child : *node) open.emplace_back(&child, depth + 1);
    }
    return false;
}

// The document as the log shows it: printing is recursive, so a document built deeper than
// any answer is not printed.
std::string Shown(const JsonDocument& document) {
    if (DeeperThan(document, kMaxAnswerDepth)) return "(nested too deep to show)";
    // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw while the log line is being built.
    std::string text = document.dump(-1, ' ', false, JsonDocument::error_handler_t::replace);
    if (text.size() > kShownAnswer) text = text.substr(0, kShownAnswer) + "...";
    return text;
}

// Follows the rest of the key through direct members.
const JsonDocument* Follow(const JsonDocument& element, const std::vector<std::string>& parts) {
    const JsonDocument* at = &element;
    // Starts at 1 because FindElement has already matched part 0 by name.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!at->is_object()) return nullptr;
        auto member = at->find(parts[i]);
        if (member == at->end()) return nullptr;
        at = &*member;
    }
    return at;
}

// Elements in document order; an array member is a run of elements of the member's name.
const JsonDocument* FindElement(const JsonDocument& node, const std::vector<std::string>& parts,
                                int depth) {
    // An array reached here is searched item by item; a plain value, or a node more than 64 levels
    // down, gives nothing.
    if (depth > kMaxAnswerDepth || !node.is_object()) {
        if (depth <= kMaxAnswerDepth && node.is_array()) {
            for (const JsonDocument& item : node) {
                if (const JsonDocument* found = FindElement(item, parts, depth + 1)) return found;
            }
        }
        return nullptr;
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        const bool named = it.key() == parts.front();
        // A matching name whose remaining parts are absent does not end the search. For "a/b",
        // {"a":{"c":1},"d":{"a":{"b":2}}} fails at the first a and goes on to find 2 inside d.
        if (named && !it->is_array()) {
            if (const JsonDocument* found = Follow(*it, parts)) return found;
        }
        if (it->is_array()) {
            // Each item is tried as an element with the array's name, then searched inside. For
            // "a/b", {"a":[{"c":1},{"b":2}]} finds nothing in the first item and 2 in the second.
            for (const JsonDocument& item : *it) {
                if (named) {
                    if (const JsonDocument* found = Follow(item, parts)) return found;
                }
                if (const JsonDocument* found = FindElement(item, parts, depth + 1)) return found;
            }
        } else if (const JsonDocument* found = FindElement(*it, parts, depth + 1)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

GetSender DefaultSender() {
    return [](const std::string&, std::function<void(std::string, std::string)> done) {
        done("this build has no online client", "");
    };
}

OnlineMatches* Matches() {
    return SessionPart<OnlineLink>().matches;
}

SharedLevels* Levels() {
    return SessionPart<OnlineLink>().levels;
}

std::shared_ptr<WorkshopService> Workshop() {
    return SessionPart<OnlineLink>().workshop;
}

// Returned by reference, so assigning to the result replaces the session's sender.
GetSender& Sender() {
    return SessionPart<OnlineLink>().sender;
}

std::string RequestUrl(const std::string& function, const std::string& parameters) {
    // The function "match_id" with the parameters "&sid=7" makes an address that ends in
    // "?fnc=match_id&sid=7".
    return PersistenData::records().serv_addr + kScriptPath + "?fnc=" + function + parameters;
}

std::string param_getID() {
    return "&sid=" + std::to_string(PersistenData::ID());
}

std::string param_SP() {
    const std::optional<GameData>& gameData = PersistenData::records().gameData;
    return "&SP=" + std::to_string(gameData ? gameData->SP : 0);
}

std::string param_animalList() {
    std::optional<GameData>& gameData = PersistenData::records().gameData;
    return "&animals=" + (gameData ? gameData->GetPackedAnimalList() : "");
}

std::string param_CampaignProgresses() {
    std::optional<GameData>& gameData = PersistenData::records().gameData;
    // Without game data the progress is given as 1, not 0.
    const int progress = gameData ? gameData->CampaignProgresses() : 1;
    return "&CampaignProgresses=" + std::to_string(progress);
}

std::string param_gamesPlayeds() {
    const std::optional<GameData>& gameData = PersistenData::records().gameData;
    const GameData data = gameData ? *gameData : GameData(GameData::Stored{});
    return "&on_Gplayed=" + std::to_string(data.onlGamesPlayed) +
           "&on_Gwon=" + std::to_string(data.onlGamesWon) +
           "&off_Gplayed=" + std::to_string(data.offlGamesPlayed) +
           "&off_Gwon=" + std::to_string(data.offlGamesWon);
}

engine::Routine CheckMatchId(std::uint64_t sid) {
    PlayerRecords& player = PersistenData::records();
    if (!player.useServer || player.checkingID) co_return;
    if (player.serv_addr.empty()) {
        engine::Log::Warning("No online service is configured; the match id is not checked.");
        co_return;
    }
    // Turns away a second check until this one is answered. The wait below has no time limit, so a
    // sender has to call done on failure too.
    player.checkingID = true;
    // The callback holds its own share of the flag, so it may run after this routine is gone. It
    // may also run before the sender returns, as the default sender's does; then no frame is
    // waited.
    auto answered = std::make_shared<bool>(false);
    Sender()(RequestUrl("match_id", "&sid=" + std::to_string(sid)),
             [answered](std::string error, std::string) {
                 if (!error.empty()) engine::Log::Error("Connection error! " + error);
                 *answered = true;
             });
    while (!*answered) co_await engine::NextFrame{};
    LoadingFinish();
    player.checkingID = false;
}

std::optional<JsonDocument> ParseJson(const std::string& text) {
    if (text.empty()) {
        engine::Log::Info("No json text recived!");
        return std::nullopt;
    }
    try {
        return engine::ParseJsonText(text, kMaxAnswerParseDepth);
    } catch (const engine::JsonTextError& e) {
        // Only the first 2000 bytes of the text go into the message, followed by the parser's
        // description.
        throw std::runtime_error("WrongJsonTextException!\n" + text.substr(0, kShownAnswer) +
                                 "\n\n" + engine::Describe(e));
    }
}

std::string GetJsonValue(const std::optional<JsonDocument>& document, const std::string& key) {
    if (!document) return "null_value";
    if (const JsonDocument* found = FindElement(*document, SplitKey(key), 0)) return TextOf(*found);
    engine::Log::Error("CANNOT FIND JSON VALUE '" + key + "'\nJson content: " + Shown(*document) +
                       "\nError: no element of that name");
    return "null_value";
}

// A missing document or status reads as "null_value" and so is not a fail. The search covers
// nested elements, so a status deeper in the answer can decide the result.
bool IsFailStatus(const std::optional<JsonDocument>& document) {
    return GetJsonValue(document, "status") == "fail";
}

bool HasRequestFailed(const std::string& requestError,
                      const std::optional<JsonDocument>& document) {
    // The connection error is tested first, so the document is not searched when the request
    // itself failed.
    if (!requestError.empty()) {
        engine::Log::Error("Connection error! " + requestError);
        return true;
    }
    if (IsFailStatus(document)) {
        engine::Log::Error("ERROR: " + GetJsonValue(document, "reason"));
        return true;
    }
    return false;
}

}  // namespace zarnoth::OnlineRequests
