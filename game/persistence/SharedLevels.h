#pragma once

// The levels players share on the online service, browsed from the sandbox menu: listed,
// downloaded into the custom levels and rated off the main thread by the program that runs the
// game (the game's binary provides them when a service is configured); the browser asks every
// frame whether the answer has come.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarnoth {

// One shared level as the service lists it.
struct SharedLevelEntry {
    std::int64_t level = 0;
    std::string name;
    std::string author;
    int waves = 0;
    // Times it was downloaded.
    std::int64_t downloads = 0;
    std::int64_t ratings = 0;
    // Average stars, 0 while unrated.
    double stars = 0;
};

// The answer to one request of the browser.
struct SharedLevelsAnswer {
    enum class Asked { list, download, rate };
    Asked asked = Asked::list;
    // False with `error` set when the service could not be reached, refused or answered
    // garbage; nothing was changed then.
    bool ok = false;
    std::string error;
    // Asked::list: the levels, in the order asked.
    std::vector<SharedLevelEntry> levels;
    // Asked::download: the name the level has among the custom levels.
    std::string name;
};

class SharedLevels {
  public:
    virtual ~SharedLevels() = default;
    // Each starts one request; false while another is out.
    virtual bool List(bool mostPlayed) = 0;
    // Adds the level to the custom levels as an import does: checked, never replacing a
    // level of that name.
    virtual bool Download(std::int64_t level) = 0;
    virtual bool Rate(std::int64_t level, int stars) = 0;
    // The answer once the request has ended, once; none before.
    virtual std::optional<SharedLevelsAnswer> Poll() = 0;
    virtual bool busy() const = 0;
};

}  // namespace zarnoth
