/*
 * Writes a battle's input to a replay file, reads such files back and plays them again.
 * SaveRecording gathers the arguments, the seed, the input and the outcome into a ReplayFile that
 * ReplayJson turns into one JSON object; ParseReplay checks each value against limits before a
 * ReplayFile is handed out. RunReplayCommand feeds the recorded arguments through the ordinary
 * option parser, runs the battle with the recorded input in place of the devices, and compares
 * winner and state hash with the recorded ones. Frame times and events are stored as two separate
 * lists, and each event names its frame by index, so the frames must be read before the events.
 */
#include "BattleReplay.h"

#include <CLI/CLI.hpp>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <system_error>
#include <type_traits>
#include <variant>

#include "ToolArguments.h"
#include "battle/AnimalBody.h"
#include "context/CTools.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/OutsideFile.h"

namespace zarnoth_commands {

namespace {

using nlohmann::json;
namespace ev = engine::input_event;

// Stands at the head of each replay, and is checked before anything else so that other JSON files
// are turned away with a plain message.
constexpr const char* kFormat = "zarnoth-replay";
// Limits of what a replay may hold: a day of frames at 60 per second, and far more events,
// arguments and text than a battle gives.
constexpr std::size_t kMaxFrames = 24ull * 3600 * 60;
constexpr std::size_t kMaxEvents = 20'000'000;
constexpr std::size_t kMaxArguments = 1000;
constexpr std::size_t kMaxArgumentLength = 1 << 16;
constexpr std::size_t kMaxTextLength = 4096;
// The upper limit for one frame's length and also for the fixed accumulator of a start.
constexpr double kMaxFrameSeconds = 3600;
constexpr double kMaxCoordinate = 1e7;
// A battle begun inside a running game: a game of up to a year before it.
constexpr double kMaxStartSeconds = 366.0 * 24 * 3600;
// At 1000 frames per second a year of 366 days comes to 31,622,400,000 frames, which needs more
// than 32 bits.
constexpr std::int64_t kMaxStartFrames = 366ll * 24 * 3600 * 1000;
constexpr std::int64_t kMaxScreenPixels = 1 << 15;

// Options that do not change the fight, with a value each.
const char* const kUnkeptOptions[] = {"--record",        "--script",   "--screenshot",
                                      "--screenshot-at", "--data-dir", "--log-level"};

// The names stand in the order of engine::GamepadAxis, as writer and reader convert between index
// and enumeration by a cast. The assertion below checks only the number of names, not their order.
constexpr const char* kAxisNames[] = {"leftX",  "leftY",       "rightX",
                                      "rightY", "leftTrigger", "rightTrigger"};
static_assert(std::size(kAxisNames) == static_cast<std::size_t>(engine::GamepadAxis::Count));

// In the order of ev::Touch::Kind, which is cast to an index when writing and back from one when
// reading.
constexpr const char* kTouchKinds[] = {"down", "moved", "up"};

json Pair(engine::Vector2 v) {
    return json::array({v.x, v.y});
}

// Writes one event with the index of its frame. Each "type" word and member name here has its
// counterpart in Reader::Event, so the two must change together.
json EventJson(std::size_t frame, const engine::InputEvent& event) {
    json j = {{"frame", frame}};
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            // The branches are chosen at compile time from the type held in the variant. An event
            // type added without a branch reaches the assertion in the last one and does not
            // compile.
            if constexpr (std::is_same_v<T, ev::Key>) {
                j["type"] = "key";
                j["key"] = std::string(engine::KeyName(e.key));
                j["down"] = e.down;
                // Written only when true; the reader takes an absent "repeat" as the default.
                if (e.repeat) j["repeat"] = true;
            } else if constexpr (std::is_same_v<T, ev::PointerMoved>) {
                j["type"] = "pointer";
                // A pointer event may carry a position, a movement or both; only what is present
                // is written.
                if (e.position) j["position"] = Pair(*e.position);
                if (e.delta) j["delta"] = Pair(*e.delta);
            } else if constexpr (std::is_same_v<T, ev::Scroll>) {
                j["type"] = "scroll";
                j["delta"] = Pair(e.delta);
            } else if constexpr (std::is_same_v<T, ev::Text>) {
                j["type"] = "text";
                j["text"] = e.utf8;
            } else if constexpr (std::is_same_v<T, ev::Touch>) {
                j["type"] = "touch";
                j["finger"] = e.finger;
                j["phase"] = kTouchKinds[static_cast<int>(e.kind)];
                if (e.position) j["position"] = Pair(*e.position);
            } else if constexpr (std::is_same_v<T, ev::GamepadAxisMoved>) {
                j["type"] = "axis";
                j["axis"] = kAxisNames[static_cast<int>(e.axis)];
                j["value"] = e.value;
            } else if constexpr (std::is_same_v<T, ev::GamepadConnection>) {
                j["type"] = "gamepad";
                j["connected"] = e.connected;
            } else {
                static_assert(std::is_same_v<T, ev::FocusLost>);
                j["type"] = "focusLost";
            }
        },
        event);
    return j;
}

// Reads members of untrusted JSON; the first fault is kept with where it was.
class Reader {
  public:
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Keeps the first message and ignores later ones, so the cause is reported and not what
    // follows from it. It returns false in each case, which lets a check end with `return
    // Fail(...)`.
    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where + ": " + what;
        return false;
    }
    // Returns a pointer into `object`, valid as long as that is. Null means the member is absent,
    // but only for a required one is that recorded as an error.
    const json* Member(const json& object, const std::string& where, const char* name,
                       bool required = true) {
        auto it = object.find(name);
        if (it == object.end()) {
            if (required) Fail(where, std::string("no member \"") + name + "\"");
            return nullptr;
        }
        return &*it;
    }
    bool String(const json& object, const std::string& where, const char* name, std::string& out,
                std::size_t maxLength) {
        const json* v = Member(object, where, name);
        if (!v) return false;
        if (!v->is_string()) return Fail(where + "." + name, "not a string");
        // The text is stored before its length is checked, so `out` may hold an overlong string
        // after a failure; the result has to be tested first.
        out = v->get<std::string>();
        if (out.size() > maxLength)
            return Fail(where + "." + name, "longer than " + std::to_string(maxLength));
        return true;
    }
    bool Bool(const json& object, const std::string& where, const char* name, bool& out,
              bool required = true) {
        const json* v = Member(object, where, name, required);
        // An absent optional member counts as success and leaves `out` at the value the caller
        // gave it.
        if (!v) return !required;
        if (!v->is_boolean()) return Fail(where + "." + name, "not true or false");
        out = v->get<bool>();
        return true;
    }
    bool Integer(const json& v, const std::string& where, std::int64_t min, std::int64_t max,
                 std::int64_t& out) {
        if (!v.is_number_integer()) return Fail(where, "not a whole number");
        // Numbers above the signed range have to be caught before the conversion:
        // 18446744073709551615 would become -1 as a signed value and could pass a range that
        // reaches below zero.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            return Fail(where, "out of range");
        const std::int64_t n = v.get<std::int64_t>();
        if (n < min || n > max) return Fail(where, "out of range");
        out = n;
        return true;
    }
    bool Number(const json& v, const std::string& where, double min, double max, double& out) {
        if (!v.is_number()) return Fail(where, "not a number");
        // Like String, this writes `out` before the range is tested, so after a failure the value
        // must not be used.
        out = v.get<double>();
        if (!std::isfinite(out) || out < min || out > max)
            return Fail(where,
                        "out of range " + std::to_string(min) + " .. " + std::to_string(max));
        return true;
    }
    // Reads a pair as doubles, within the coordinate limit, before narrowing to float. `out` is
    // assigned only when both halves are good.
    bool Vector(const json& object, const std::string& where, const char* name,
                engine::Vector2& out) {
        const json* v = Member(object, where, name);
        if (!v) return false;
        const std::string at = where + "." + name;
        if (!v->is_array() || v->size() != 2) return Fail(at, "not a pair of numbers");
        double x = 0, y = 0;
        if (!Number((*v)[0], at + "[0]", -kMaxCoordinate, kMaxCoordinate, x) ||
            !Number((*v)[1], at + "[1]", -kMaxCoordinate, kMaxCoordinate, y))
            return false;
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    // Turns a word into its index in `names`, for the caller to cast to an enumeration. The match
    // is exact, including case: "leftTrigger" in kAxisNames gives 4, "lefttrigger" gives an error.
    template <std::size_t N>
    bool Name(const json& object, const std::string& where, const char* name,
              const char* const (&names)[N], int& out) {
        std::string text;
        if (!String(object, where, name, text, 64)) return false;
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i]) {
                out = static_cast<int>(i);
                return true;
            }
        }
        return Fail(where + "." + name, "unknown value '" + text + "'");
    }

    // The counterpart of EventJson. Each branch fills a local event and assigns `out` at its end,
    // so a failed read leaves `out` as it was.
    bool Event(const json& j, const std::string& where, engine::InputEvent& out) {
        if (!j.is_object()) return Fail(where, "not an object");
        std::string type;
        if (!String(j, where, "type", type, 64)) return false;
        if (type == "key") {
            std::string name;
            ev::Key e;
            if (!String(j, where, "key", name, 64) || !Bool(j, where, "down", e.down) ||
                !Bool(j, where, "repeat", e.repeat, false))
                return false;
            const auto key = engine::ParseKeyCode(name);
            // ParseKeyCode alone is not enough: the name must also be the very one KeyName gives
            // for that key. Each key thus has a single spelling in replays, the one EventJson
            // writes.
            if (!key || engine::KeyName(*key) != name)
                return Fail(where + ".key", "unknown key '" + name + "'");
            e.key = *key;
            out = e;
        } else if (type == "pointer") {
            ev::PointerMoved e;
            engine::Vector2 v;
            if (j.contains("position")) {
                if (!Vector(j, where, "position", v)) return false;
                e.position = v;
            }
            if (j.contains("delta")) {
                if (!Vector(j, where, "delta", v)) return false;
                e.delta = v;
            }
            // Either member may be absent, but an event with neither would say nothing.
            if (!e.position && !e.delta) return Fail(where, "a pointer event with no position");
            out = e;
        } else if (type == "scroll") {
            ev::Scroll e;
            if (!Vector(j, where, "delta", e.delta)) return false;
            out = e;
        } else if (type == "text") {
            ev::Text e;
            if (!String(j, where, "text", e.utf8, kMaxTextLength)) return false;
            out = e;
        } else if (type == "touch") {
            ev::Touch e;
            int kind = 0;
            // A finger may be any signed 64-bit number, so the range passed here excludes only
            // what does not fit that type.
            const json* finger = Member(j, where, "finger");
            if (!finger || !Integer(*finger, where + ".finger", INT64_MIN, INT64_MAX, e.finger) ||
                !Name(j, where, "phase", kTouchKinds, kind))
                return false;
            e.kind = static_cast<ev::Touch::Kind>(kind);
            if (j.contains("position")) {
                engine::Vector2 v;
                if (!Vector(j, where, "position", v)) return false;
                e.position = v;
            }
            out = e;
        } else if (type == "axis") {
            ev::GamepadAxisMoved e;
            int axis = 0;
            double value = 0;
            // Looked up ahead of the axis name; if it is absent, the reader already holds the
            // error and the null test below only ends the branch.
            const json* v = Member(j, where, "value");
            if (!Name(j, where, "axis", kAxisNames, axis) || !v ||
                !Number(*v, where + ".value", -1, 1, value))
                return false;
            e.axis = static_cast<engine::GamepadAxis>(axis);
            e.value = static_cast<float>(value);
            out = e;
        } else if (type == "gamepad") {
            ev::GamepadConnection e;
            if (!Bool(j, where, "connected", e.connected)) return false;
            out = e;
        } else if (type == "focusLost") {
            out = ev::FocusLost{};
        } else {
            return Fail(where + ".type", "unknown event type '" + type + "'");
        }
        return true;
    }

  private:
    std::string error_;
};

// FNV-1a over the bits of what the battle holds.
class StateHash {
  public:
    // Takes the eight bytes from the lowest upwards by shifting, so the result does not depend on
    // the byte order of the machine.
    void Add(std::uint64_t bits) {
        for (int i = 0; i < 8; ++i) {
            value_ ^= (bits >> (8 * i)) & 0xffu;
            value_ *= 1099511628211ull;
        }
    }
    // Hashes the exact bits without any tolerance: a difference in the last bit of a position
    // changes the hash, and so do 0.0 and -0.0, although they compare equal.
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(double d) { Add(std::bit_cast<std::uint64_t>(d)); }
    std::string hex() const {
        // Sixteen hexadecimal digits and the terminating zero. Leading zeros are kept, so hashes
        // have equal length and can be compared as text.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
        return text;
    }

  private:
    std::uint64_t value_ = 14695981039346656037ull;
};

// Recognises both spellings of an option with a value. "--record" sets takesNext, as its value is
// the next argument, while "--record=FILE" carries its own. Requiring the equals sign keeps a
// longer option that merely begins with the same letters from matching.
bool IsUnkept(const std::string& arg, bool& takesNext) {
    for (const char* option : kUnkeptOptions) {
        const std::string name = option;
        if (arg == name) {
            takesNext = true;
            return true;
        }
        if (arg.starts_with(name + "=")) {
            takesNext = false;
            return true;
        }
    }
    return false;
}

}  // namespace

// Keeps the arguments in their order, without the options that concern only the run. "--map Desert
// --record a --seed 7" becomes "--map Desert --seed 7".
std::vector<std::string> ReplayArguments(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool takesNext = false;
        if (IsUnkept(args[i], takesNext)) {
            // Skips the option's value too; left behind, it would be read as a stray argument when
            // the replay is parsed.
            if (takesNext) ++i;
            continue;
        }
        kept.push_back(args[i]);
    }
    return kept;
}

// Flattens the frames into one list of lengths and one of events. A frame without events appears
// only in the lengths, and going through the frames in order gives the events the rising frame
// numbers that the reader insists on.
std::string ReplayJson(const ReplayFile& replay) {
    json seconds = json::array();
    json events = json::array();
    const auto& frames = replay.input.frames;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        seconds.push_back(frames[f].seconds);
        for (const engine::InputEvent& e : frames[f].events) events.push_back(EventJson(f, e));
    }
    json j = {
        {"format", kFormat},
        {"version", kReplayVersion},
        {"command", "battle"},
        {"arguments", replay.arguments},
        {"seed", replay.seed},
        {"frameSeconds", std::move(seconds)},
        {"events", std::move(events)},
        {"result", {{"winner", replay.winner}, {"stateHash", replay.stateHash}}},
    };
    // Optional members are written only when they say something; the reader takes their absence as
    // false and as no start.
    if (replay.autopilot) j["autopilot"] = true;
    if (const std::optional<BattleStart>& b = replay.start)
        j["start"] = {{"time", b->time},
                      {"unscaledTime", b->unscaledTime},
                      {"fixedTime", b->fixedTime},
                      {"realtime", b->realtime},
                      {"fixedAccumulator", b->fixedAccumulator},
                      {"frameCount", b->frameCount}};
    // Writes everything on one line. The replace handler puts a substitute character in place of
    // invalid UTF-8, where the default handler would throw and lose the recording.
    return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

// Fills a local ReplayFile section by section and moves it to `out` only at the end, so a bad
// replay leaves `out` unchanged. Each section is read only while the reader has no error, which
// makes the message name the first problem in reading order.
bool ReadReplayDocument(const json& j, ReplayFile& out, std::string& error) {
    Reader r;
    ReplayFile file;
    std::string format, command;
    if (!j.is_object()) {
        error = "not a replay (the file is no JSON object)";
        return false;
    }
    // Any problem with the format word gets this one message, whatever the reader noted, because
    // the file is then most likely something else.
    if (!r.String(j, "replay", "format", format, 64) || format != kFormat) {
        error = "not a replay (no \"format\": \"" + std::string(kFormat) + "\")";
        return false;
    }
    std::int64_t version = 0;
    const json* v = r.Member(j, "replay", "version");
    // Accepts any signed 64-bit number, so that another version reaches the message below and is
    // named there.
    if (!v || !r.Integer(*v, "version", INT64_MIN, INT64_MAX, version)) {
        error = r.error();
        return false;
    }
    // Decided before the other members are read; a different version might lay them out
    // differently, and the error would then point at the wrong thing.
    if (version != kReplayVersion) {
        error = "replay version " + std::to_string(version) + " is not supported (this game " +
                "reads version " + std::to_string(kReplayVersion) + ")";
        return false;
    }
    if (r.String(j, "replay", "command", command, 64) && command != "battle")
        r.Fail("command", "'" + command + "' is not \"battle\"");
    if (const json* a = r.ok() ? r.Member(j, "replay", "arguments") : nullptr) {
        if (!a->is_array() || a->size() > kMaxArguments) {
            r.Fail("arguments",
                   "not a list of at most " + std::to_string(kMaxArguments) + " strings");
        } else {
            for (std::size_t i = 0; i < a->size() && r.ok(); ++i) {
                const std::string at = "arguments[" + std::to_string(i) + "]";
                const json& arg = (*a)[i];
                if (!arg.is_string() || arg.get<std::string>().size() > kMaxArgumentLength) {
                    r.Fail(at, "not a string of at most " + std::to_string(kMaxArgumentLength) +
                                   " bytes");
                    break;
                }
                const std::string s = arg.get<std::string>();
                // SaveRecording never writes either option: ReplayArguments drops --record, and a
                // command with --replay goes to RunReplayCommand, which sets no recorder. Finding
                // one here means the file did not come from that path.
                if (s == "--replay" || s.starts_with("--replay=") || s == "--record" ||
                    s.starts_with("--record="))
                    r.Fail(at, "'" + s + "' cannot be part of a replay");
                file.arguments.push_back(s);
            }
        }
    }
    if (const json* s = r.ok() ? r.Member(j, "replay", "seed") : nullptr) {
        std::int64_t seed = 0;
        // The range is that of the 32-bit seed, so the cast loses nothing.
        if (r.Integer(*s, "seed", 0, UINT32_MAX, seed))
            file.seed = static_cast<std::uint32_t>(seed);
    }
    if (r.ok()) r.Bool(j, "replay", "autopilot", file.autopilot, false);
    if (const json* b = r.ok() ? r.Member(j, "replay", "start", false) : nullptr) {
        BattleStart start;
        // Reads one clock of the start. It tests for an object itself because the calls below are
        // made even when "start" has the wrong type; they then do nothing and the error already
        // noted stands.
        const auto clock = [&](const char* name, double max, double& out) {
            if (const json* v = b->is_object() ? r.Member(*b, "start", name) : nullptr)
                r.Number(*v, std::string("start.") + name, 0, max, out);
        };
        if (!b->is_object()) r.Fail("start", "not an object");
        clock("time", kMaxStartSeconds, start.time);
        clock("unscaledTime", kMaxStartSeconds, start.unscaledTime);
        clock("fixedTime", kMaxStartSeconds, start.fixedTime);
        clock("realtime", kMaxStartSeconds, start.realtime);
        clock("fixedAccumulator", kMaxFrameSeconds, start.fixedAccumulator);
        std::int64_t frames = 0;
        if (const json* v = b->is_object() ? r.Member(*b, "start", "frameCount") : nullptr)
            if (r.Integer(*v, "start.frameCount", 0, kMaxStartFrames, frames))
                start.frameCount = frames;
        // The screen is optional, unlike the clocks. When it is absent, width and height stay 0,
        // the value for a size that was not kept.
        if (const json* v = b->is_object() ? r.Member(*b, "start", "screen", false) : nullptr) {
            std::int64_t w = 0, h = 0;
            if (!v->is_array() || v->size() != 2)
                r.Fail("start.screen", "not a width and a height");
            else if (r.Integer((*v)[0], "start.screen[0]", 0, kMaxScreenPixels, w) &&
                     r.Integer((*v)[1], "start.screen[1]", 0, kMaxScreenPixels, h)) {
                start.screenWidth = static_cast<int>(w);
                start.screenHeight = static_cast<int>(h);
            }
        }
        // The start is set only when all of it was read, so no half-filled one can reach the
        // battle.
        if (r.ok()) file.start = start;
    }
    if (const json* s = r.ok() ? r.Member(j, "replay", "frameSeconds") : nullptr) {
        if (!s->is_array() || s->size() > kMaxFrames) {
            r.Fail("frameSeconds",
                   "not a list of at most " + std::to_string(kMaxFrames) + " numbers");
        } else {
            // The frames are created here with their final number, as the events below are placed
            // into them by index.
            file.input.frames.resize(s->size());
            for (std::size_t i = 0; i < s->size() && r.ok(); ++i)
                r.Number((*s)[i], "frameSeconds[" + std::to_string(i) + "]", 0, kMaxFrameSeconds,
                         file.input.frames[i].seconds);
        }
    }
    if (const json* events = r.ok() ? r.Member(j, "replay", "events") : nullptr) {
        if (!events->is_array() || events->size() > kMaxEvents) {
            r.Fail("events", "not a list of at most " + std::to_string(kMaxEvents) + " events");
        } else {
            // The highest index an event may name is frames - 1. For a replay without frames that
            // is -1, below the minimum of 0, so any event is refused.
            const auto frames = static_cast<std::int64_t>(file.input.frames.size());
            std::int64_t last = 0;
            for (std::size_t i = 0; i < events->size() && r.ok(); ++i) {
                const std::string at = "events[" + std::to_string(i) + "]";
                const json& e = (*events)[i];
                std::int64_t frame = 0;
                const json* f = e.is_object() ? r.Member(e, at, "frame") : nullptr;
                if (!e.is_object()) {
                    r.Fail(at, "not an object");
                } else if (f && r.Integer(*f, at + ".frame", 0, frames - 1, frame)) {
                    // Several events may share a frame, but none may go back: frames 3, 3, 5 are
                    // accepted, while 3, 5, 4 fails at the third event. Within a frame, the order
                    // of the list is the order of the input.
                    if (frame < last) {
                        r.Fail(at + ".frame", "earlier than the event before it");
                        break;
                    }
                    last = frame;
                    engine::InputEvent event;
                    if (r.Event(e, at, event))
                        file.input.frames[static_cast<std::size_t>(frame)].events.push_back(
                            std::move(event));
                }
            }
        }
    }
    if (const json* result = r.ok() ? r.Member(j, "replay", "result") : nullptr) {
        if (!result->is_object())
            r.Fail("result", "not an object");
        else if (r.String(*result, "result", "winner", file.winner, 64))
            r.String(*result, "result", "stateHash", file.stateHash, 64);
    }
    // The one place where the errors collected since the version check are looked at; the sections
    // above only note them.
    if (!r.ok()) {
        error = r.error();
        return false;
    }
    out = std::move(file);
    return true;
}

}  // namespace

// Fails in two stages with different messages: text that is not JSON, and JSON that is not a valid
// replay. `out` changes only on success.
bool ParseReplay(const std::string& text, ReplayFile& out, std::string& error) {
    json j;
    try {
        j = engine::ParseJsonText(text);
    } catch (const engine::JsonTextError& e) {
        error = "not JSON (" + engine::Describe(e) + ")";
        return false;
    }
    try {
        return ReadReplayDocument(j, out, error);
    } catch (const json::exception& e) {
        // Every value's type is checked before it is taken; a fault those checks missed is
        // still only a bad replay.
        error = e.what();
        return false;
    }
}

// Opens the file with truncation, so an existing one at this path loses its content even if the
// writing then fails.
bool WriteReplay(const std::string& path, const ReplayFile& replay, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << ReplayJson(replay);
    // Closing writes out what is still buffered, and a full disk may show only then. The stream is
    // therefore tested after the close and not before it.
    if (file) file.close();
    if (!file) {
        error = "cannot write the replay '" + path + "'";
        return false;
    }
    return true;
}

bool ReadReplay(const std::string& path, ReplayFile& out, std::string& error) {
    std::string text;
    // On failure `error` comes back describing the problem, and the line below puts the context in
    // front of it.
    if (!engine::ReadOutsideFile(path, engine::kReplayFile, text, error)) {
        error = "cannot read the replay " + error;
        return false;
    }
    if (!ParseReplay(text, out, error)) {
        error = "the replay '" + path + "' is unreadable: " + error;
        return false;
    }
    return true;
}

// Condenses the present state of the battle into one text: the game time, the number of units and,
// for each unit, position, rotation, life and side. The units enter in the order of aliveAnimals,
// so the same units in another order give another hash. It must be taken while the battle still
// exists.
std::string BattleStateHash() {
    StateHash hash;
    hash.Add(engine::Time::time());
    hash.Add(static_cast<std::uint64_t>(zarnoth::CTools::battle().aliveAnimals.size()));
    for (const zarnoth::AnimalBody* unit : zarnoth::CTools::battle().aliveAnimals) {
        // An empty entry adds nothing of its own but is still part of the count hashed above.
        if (!unit) continue;
        const engine::Transform* t = unit->transform();
        const engine::Vector3 p = t->position();
        const engine::Quaternion q = t->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.Add(f);
        hash.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(unit->currentpartlife)));
        hash.Add(static_cast<std::uint64_t>(unit->faction));
    }
    return hash.hex();
}

// Looks through the raw arguments before any parsing, because a replay is read by a different
// parser with fewer options than a battle.
bool ReplayAsked(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--replay" || a.starts_with("--replay=")) return true;
    return false;
}

// Map, armies and seed come from the file, so only the path, the data folder and the log level can
// be chosen here. It returns 1 for an unreadable replay, a failed battle or a different outcome,
// and 0 when the playback agrees or was cut short.
int RunReplayCommand(const std::string& command, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
    const bool window = command == "battle";
    CLI::App app{window ? "Play a recorded battle back in a window."
                        : "Play a recorded battle back headless and print the result as JSON.",
                 "zarnoth " + command};
    std::string path, dataDir, logLevel = "warning";
    app.add_option("--replay", path, "The replay file (written by zarnoth battle --record)")
        ->required()
        ->type_name("FILE");
    app.add_option("--data-dir", dataDir,
                   "Folder for the save files (default: a temporary one, removed afterwards); "
                   "not while a game uses it")
        ->check(NamedFolder);
    app.add_option("--log-level", logLevel, "Log level (on stderr)")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "error", "off"}));
    if (const int status = ParseToolArguments(app, args, out, err); status >= 0) return status;
    ReplayFile replay;
    std::string error;
    if (!ReadReplay(path, replay, error)) {
        err << "zarnoth " << command << ": " << error << "\n";
        return 1;
    }
    BattleOptions options;
    // Collects what the parser prints, so that it can be quoted in the message about the replay
    // file instead of looking like a complaint about this command's own arguments.
    std::ostringstream said;
    // Parsed as `battle` even for a headless playback, since a recording may hold window options
    // such as --quality that `simulate` does not define. Only -1 will do: a recorded --help would
    // return 0 and is refused as well.
    if (ParseBattleOptions("battle", replay.arguments, options, said, said) != -1) {
        err << "zarnoth " << command << ": the replay '" << path
            << "' holds arguments this game does not take: " << said.str();
        return 1;
    }
    // Set after the parsing so that these values win. The seed of the file replaces any --seed
    // among the arguments, and folder and log level are those of the present run.
    options.seed = replay.seed;
    options.dataDir = dataDir;
    options.logLevel = logLevel;
    // Headless, the recorded input has to drive the followed unit as it did in the window, unless
    // the recording says that the autopilot did.
    options.playerControl = !replay.autopilot;
    options.start = replay.start;
    // The recording ends the run, not a time limit.
    options.maxGameSeconds = 1e12;
    // Takes the frames out of `replay`, whose winner and hash are still needed for the comparison
    // below. The options keep only a pointer to `input`, so it must outlive RunBattle.
    engine::InputReplay input(std::move(replay.input));
    options.replay = &input;
    engine::DataFolderLock lock;
    if (!dataDir.empty()) {
        if (const int status = LockDataFolder(lock, dataDir, "zarnoth " + command, err);
            status >= 0)
            return status;
    }
    BattleResult result;
    if (!RunBattle(options, window, result, error)) {
        err << "zarnoth " << command << ": " << error << "\n";
        return 1;
    }
    // Printed before the comparison, so a playback that ends differently still shows its own
    // result beside the error.
    out << ResultJson(result) << "\n";
    // A window closed before the end of the recording has nothing to compare.
    const bool playedOut =
        input.framesPlayed() == input.recording().frames.size() || result.winner != "unfinished";
    // Both must agree: the same side may win with other units left standing, and only the hash
    // shows that. If the window was closed after 500 of 2000 frames with the winner still
    // "unfinished", playedOut is false and the status is 0.
    if (playedOut && (result.winner != replay.winner || result.stateHash != replay.stateHash)) {
        err << "zarnoth " << command << ": the replay ended otherwise than the recording "
            << "(recorded: " << replay.winner << ", state " << replay.stateHash
            << "; replayed: " << result.winner << ", state " << result.stateHash << ")\n";
        return 1;
    }
    return 0;
}

bool SaveRecording(const BattleOptions& options, const std::vector<std::string>& args,
                   const engine::InputRecording& input, const BattleResult& result,
                   std::string& error) {
    ReplayFile replay;
    replay.arguments = ReplayArguments(args);
    replay.seed = options.seed;
    replay.input = input;
    replay.winner = result.winner;
    replay.stateHash = result.stateHash;
    return WriteReplay(options.record, replay, error);
}

}  // namespace zarnoth_commands
