#pragma once

// Reading JSON that comes from outside the program (content files, preferences, answers of a
// service): every fault the parser can meet - broken syntax, a number no double holds
// (1e400), bad UTF-8, nesting deeper than any of our files - comes out as one JsonTextError
// that says what and where (a JSON pointer such as "/root/children/3/size"), and no document
// deeper than the limit is ever built, so walking one cannot run out of stack.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Deeper than any file of the game (a layout nests an object and an array per element level).
inline constexpr std::size_t kMaxJsonDepth = 128;

class JsonTextError : public std::runtime_error {
  public:
    JsonTextError(const std::string& what, std::string path)
        : std::runtime_error(what), path_(std::move(path)) {}
    // Where the parser stopped, as a JSON pointer ("" for the whole document).
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

namespace json_text_detail {

// The JSON pointer of the value being read, kept up to date from the parser's events.
class PathTracker {
  public:
    bool Event(nlohmann::json::parse_event_t event, const nlohmann::json& parsed,
               std::size_t maxDepth) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (frames_.size() >= maxDepth)
                    throw JsonTextError(
                        "nested deeper than " + std::to_string(maxDepth) + " levels", Path());
                frames_.push_back({event == Event::array_start, "", 0});
                break;
            case Event::key:
                if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
                break;
            case Event::object_end:
            case Event::array_end:
                if (!frames_.empty()) frames_.pop_back();
                Completed();
                break;
            case Event::value:
                Completed();
                break;
        }
        return true;
    }

    std::string Path() const {
        std::string path;
        for (const Frame& f : frames_) {
            path += '/';
            if (f.array) {
                path += std::to_string(f.count);
            } else {
                for (char c : f.key) {
                    if (c == '~')
                        path += "~0";
                    else if (c == '/')
                        path += "~1";
                    else
                        path += c;
                }
            }
        }
        return path;
    }

  private:
    struct Frame {
        bool array;
        std::string key;
        std::size_t count;
    };
    void Completed() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    }
    std::vector<Frame> frames_;
};

}  // namespace json_text_detail

// Parses `text`; throws JsonTextError for anything that is not a JSON document of at most
// `maxDepth` nested arrays and objects.
inline nlohmann::json ParseJsonText(std::string_view text, std::size_t maxDepth = kMaxJsonDepth) {
    json_text_detail::PathTracker tracker;
    try {
        return nlohmann::json::parse(
            text.begin(), text.end(),
            [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                return tracker.Event(event, parsed, maxDepth);
            });
    } catch (const JsonTextError&) {
        throw;
    } catch (const nlohmann::json::exception& e) {
        throw JsonTextError(e.what(), tracker.Path());
    }
}

// "<what> (at <path>)", or just <what> for the whole document.
inline std::string Describe(const JsonTextError& e) {
    return e.path().empty() ? std::string(e.what())
                            : std::string(e.what()) + " (at " + e.path() + ")";
}

}  // namespace engine
