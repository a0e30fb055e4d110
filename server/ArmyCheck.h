#pragma once

// A defence army as the game checks one: animals of the catalogue, no more of a pair than the
// player owns, and within the garage's weight limit.

#include <filesystem>
#include <string>
#include <vector>

namespace zarnoth_server {

// The body mass of every species, read once from the game's species file.
class Catalogue {
  public:
    // Throws the catalogue's own error (with the file and the fault) when it cannot be read.
    explicit Catalogue(const std::filesystem::path& speciesFile);
    // The weight of the animal, as the garage counts it.
    int Mass(int body, int head) const;

  private:
    std::vector<int> bodyMass_;
};

struct CheckedArmy {
    // The army written again in the command line's form, a run of equal animals as one entry.
    std::string text;
    int units = 0;
    int weight = 0;
};

// The army ("fox*3,deer/snake") against the owned list in its stored form ("5.5.3/5.12.1"):
// empty when it is fit to defend, else why not.
std::string CheckArmy(const Catalogue& catalogue, const std::string& army, const std::string& owned,
                      CheckedArmy& out);

}  // namespace zarnoth_server
