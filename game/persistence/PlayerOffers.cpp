/*
 * Keeps the player's drawn missions and reward uses across starts, and decides when a reward may
 * be taken again. current() reads the JSON file once per session through Parse, which refuses the
 * whole text at the first bad value; Save() sends the same record back through Encode and the
 * persistence host. The reward functions are plain arithmetic on a RewardUse and touch no file:
 * ask RewardAllows first, then call CountRewardTake, then Save.
 */
#include "persistence/PlayerOffers.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "core/SessionPart.h"
#include "engine/core/Log.h"
#include "persistence/PersistenData.h"
#include "persistence/PersistenceSeams.h"
#include "persistence/SaveFormat.h"

namespace zarnoth {

namespace {

using nlohmann::json;

// The largest offers file read: a few kilobytes at most.
constexpr std::size_t kMaxOffersFile = std::size_t{256} << 10;
// Waves and units of a drawn mission, as a campaign day may hold them.
constexpr std::size_t kMaxMissionWaves = 20;
constexpr std::size_t kMaxMissionUnits = 60;
// Bounds the entry numbers as well as the list's length: entries run from 0 to 15.
constexpr int kMaxRandomMissions = 16;
constexpr int kMaxMissionPrize = 1000;

bool IsSpecies(int id) {
    return id >= 0 && id < animalNameCount;
}

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// Reads a required whole number from lo to hi, both included. A missing key, 2.0 or "2" fails like
// a number out of range. The range is checked before the callers narrow the result to an int or an
// enum, so the limits they pass must fit the type they cast to.
std::int64_t Integer(const json& node, const char* key, std::int64_t lo, std::int64_t hi) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_number_integer())
        Fail(std::string("\"") + key + "\" must be a whole number");
    const std::int64_t value = it->get<std::int64_t>();
    if (value < lo || value > hi)
        Fail(std::string("\"") + key + "\" is " + std::to_string(value) + ", not " +
             std::to_string(lo) + " to " + std::to_string(hi));
    return value;
}

// The list returned is part of `node`, not a copy, so `node` must outlive its use.
const json& Array(const json& node, const char* key, std::size_t most) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_array()) Fail(std::string("\"") + key + "\" must be a list");
    if (it->size() > most)
        Fail(std::string("\"") + key + "\" holds more than " + std::to_string(most) + " entries");
    return *it;
}

// The keys and the [body, head] order of a unit must match what MissionFrom reads, or a saved
// mission is refused at the next start.
json MissionJson(int entry, const OfferedMission& mission) {
    json waves = json::array();
    for (const Ondata& wave : mission.waves) {
        json units = json::array();
        for (const Animal& unit : wave.enemyAnimals) units.push_back({unit.bodyID, unit.headID});
        waves.push_back(
            {{"formation", static_cast<int>(wave.enemyDeployment)}, {"units", std::move(units)}});
    }
    return {{"entry", entry},
            {"map", static_cast<int>(mission.map)},
            {"music", mission.musicIndex},
            {"spawn", static_cast<int>(mission.playerSpawnPos)},
            {"prize", mission.prize},
            {"waves", std::move(waves)}};
}

// Builds the mission completely or throws; a half-read one never reaches the caller. Each wave
// needs a unit and each mission a wave, so an empty list is an error here, not a default.
OfferedMission MissionFrom(const json& node) {
    if (!node.is_object()) Fail("a random mission must be an object");
    OfferedMission mission;
    mission.map = static_cast<PlacerStateType>(Integer(node, "map", 0, placerStateTypeCount - 1));
    mission.musicIndex = static_cast<int>(Integer(node, "music", -1, 5));
    mission.playerSpawnPos = static_cast<InvertType>(Integer(node, "spawn", 0, 1));
    mission.prize = static_cast<int>(Integer(node, "prize", 0, kMaxMissionPrize));
    const json& waves = Array(node, "waves", kMaxMissionWaves);
    if (waves.empty()) Fail("a random mission needs a wave");
    for (const json& waveNode : waves) {
        if (!waveNode.is_object()) Fail("a wave must be an object");
        Ondata wave;
        wave.enemyDeployment =
            static_cast<ArmyPlaceType>(Integer(waveNode, "formation", 0, armyPlaceTypeCount - 1));
        for (const json& unit : Array(waveNode, "units", kMaxMissionUnits)) {
            if (!unit.is_array() || unit.size() != 2 || !unit[0].is_number_integer() ||
                !unit[1].is_number_integer())
                Fail("a unit must be [body, head]");
            const int body = unit[0].get<int>();
            const int head = unit[1].get<int>();
            if (!IsSpecies(body) || !IsSpecies(head))
                Fail("unit " + unit.dump() + " names no species (0 to " +
                     std::to_string(animalNameCount - 1) + ")");
            wave.enemyAnimals.emplace_back(body, head);
        }
        if (wave.enemyAnimals.empty()) Fail("a wave of a random mission needs a unit");
        mission.waves.push_back(std::move(wave));
    }
    return mission;
}

}  // namespace

// A closed reward reports the wait until it can open. With 3 takes a day and a cool-down of 600, a
// use of count 3, dayStart 1000 and last 5000 at now 5100 leaves no takes: the cool-down has 500
// seconds to go, the day 1000 + 86400 - 5100 = 82300, and the longer wait is given.
RewardWindow RewardAllows(const RewardUse& use, const RewardRule& rule, std::int64_t now) {
    // A clock set back reads as the last time seen: neither the cool-down nor the day ends.
    now = std::max(now, use.last);
    RewardWindow window;
    // The day is 24 hours from its first take, not a calendar day. With a count of 0 no day has
    // begun, so dayStart is not looked at.
    const bool newDay = use.count == 0 || now - use.dayStart >= kRewardDaySeconds;
    const int used = newDay ? 0 : use.count;
    window.takesLeft = std::max(0, rule.perDay - used);
    const std::int64_t coolDownLeft =
        use.last == 0 ? 0 : std::max<std::int64_t>(0, use.last + rule.coolDownSeconds - now);
    const std::int64_t dayLeft = newDay ? 0 : use.dayStart + kRewardDaySeconds - now;
    if (window.takesLeft == 0) {
        // With the day's takes used up both waits must pass: a take late in the day can have a
        // cool-down that reaches beyond the day's end.
        window.secondsLeft = std::max(dayLeft, coolDownLeft);
    } else {
        window.secondsLeft = coolDownLeft;
    }
    // Both conditions are needed: under a rule with perDay 0 an unused reward has 0 seconds left
    // and still must stay closed.
    window.open = window.takesLeft > 0 && window.secondsLeft == 0;
    return window;
}

// Counts without checking the rule, so the caller must have found the window open. Time is clamped
// as in RewardAllows, which keeps `last` from ever moving back.
void CountRewardTake(RewardUse& use, const RewardRule&, std::int64_t now) {
    now = std::max(now, use.last);
    if (use.count == 0 || now - use.dayStart >= kRewardDaySeconds) {
        use.dayStart = now;
        use.count = 0;
    }
    ++use.count;
    use.last = now;
}

std::filesystem::path PlayerOffers::File() {
    return PersistenData::persistentPath() / "offers_.json";
}

PlayerOffers& PlayerOffers::current() {
    PlayerOffers& offers = SessionPart<PlayerOffers>();
    if (offers.loaded) return offers;
    // Set before the read, so a missing or broken file is tried once per session and not at every
    // call.
    offers.loaded = true;
    const std::filesystem::path path = File();
    std::error_code ec;
    // A missing file is the normal first start and is passed over without a warning.
    // symlink_status looks at the link itself, so a link to nothing counts as present and goes on
    // to the read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return offers;
    try {
        const std::vector<std::uint8_t> bytes = SaveFormat::ReadFileBytes(path);
        if (bytes.size() > kMaxOffersFile) Fail("the file is larger than it can be");
        // Parse works on a record of its own, so if it throws, `offers` is still the empty one.
        // The assignment also copies the parsed record's `loaded`, which is false, hence the flag
        // is set again below.
        offers = Parse(std::string(bytes.begin(), bytes.end()));
        offers.loaded = true;
    } catch (const std::exception& e) {
        engine::Log::Warning(path.string() + ": " + e.what() +
                             "; the random missions are drawn anew");
    }
    return offers;
}

bool PlayerOffers::Save() {
    // Going through current() loads the old file first when nothing has asked for the offers yet;
    // otherwise the write would replace it with an empty record.
    const PlayerOffers& offers = current();
    std::string error;
    if (PersistenceHost::Get().WriteFile(File(), Encode(offers), &error)) return true;
    engine::Log::Error("Error: the offers were not written: " +
                       (error.empty() ? File().string() : error));
    return false;
}

// `loaded` is left out because it describes the session, not the offers. Both maps are sorted, so
// equal offers give the same text.
std::string PlayerOffers::Encode(const PlayerOffers& offers) {
    json missions = json::array();
    for (const auto& [entry, mission] : offers.randomMissions)
        missions.push_back(MissionJson(entry, mission));
    json rewards = json::object();
    for (const auto& [name, use] : offers.rewards)
        rewards[name] = {{"last", use.last}, {"dayStart", use.dayStart}, {"count", use.count}};
    return json{{"randomMissions", std::move(missions)}, {"rewards", std::move(rewards)}}.dump(1) +
           "\n";
}

PlayerOffers PlayerOffers::Parse(std::string_view text) {
    // Exceptions are turned off for the parse: broken text comes back as a discarded value and is
    // reported as the std::runtime_error the header promises. Either of the two members may be
    // absent and is then left empty.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) Fail("not a JSON object");
    PlayerOffers offers;
    if (root.contains("randomMissions")) {
        for (const json& node : Array(root, "randomMissions", kMaxRandomMissions)) {
            if (!node.is_object()) Fail("a random mission must be an object");
            const int entry = static_cast<int>(Integer(node, "entry", 0, kMaxRandomMissions - 1));
            // An entry listed twice keeps the later mission.
            offers.randomMissions[entry] = MissionFrom(node);
        }
    }
    if (root.contains("rewards")) {
        const json& rewards = root["rewards"];
        if (!rewards.is_object()) Fail("\"rewards\" must be an object");
        for (const auto& [name, node] : rewards.items()) {
            if (!node.is_object()) Fail("reward \"" + name + "\" must be an object");
            RewardUse use;
            // Half the 64-bit range leaves room for RewardAllows to add a day or a cool-down to
            // these times without overflow.
            use.last = Integer(node, "last", 0, INT64_MAX / 2);
            use.dayStart = Integer(node, "dayStart", 0, INT64_MAX / 2);
            use.count = static_cast<int>(Integer(node, "count", 0, 1000));
            offers.rewards[name] = use;
        }
    }
    return offers;
}

}  // namespace zarnoth
