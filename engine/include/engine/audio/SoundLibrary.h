#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// A recipe file that cannot be used: the message names the file and the JSON path
// inside it ("sounds/hit_heavy/layers/2/wave: unknown wave 'sawtooth'").
class SoundRecipeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace synth {
struct Recipe;
}

// The sounds and music loops that the synthesiser makes from JSON recipes.
// Each file holds a "sounds" object (effects built from layers) and/or a "music"
// object (looping tracks from a step sequencer); every name is unique across files.
// Rendering is deterministic: the same recipe always gives the same samples.
class SoundLibrary {
  public:
    static constexpr int kFrequency = 44100;

    SoundLibrary();
    ~SoundLibrary();
    SoundLibrary(SoundLibrary&&) noexcept;
    SoundLibrary& operator=(SoundLibrary&&) noexcept;

    // Every *.json in `folder` (sorted by file name); throws SoundRecipeError.
    static SoundLibrary LoadFolder(const std::filesystem::path& folder);
    // Adds the recipes of one JSON text; `fileName` is named in errors.
    void AddJson(const std::string& text, const std::string& fileName);

    // Every recipe name, sorted.
    std::vector<std::string> names() const;
    bool Has(const std::string& name) const;
    // The display title of a music loop (its name when it has none).
    std::string title(const std::string& name) const;
    // Music loops are meant to loop seamlessly.
    bool IsMusic(const std::string& name) const;
    // The file a recipe came from.
    std::string fileOf(const std::string& name) const;

    // Renders (once, then cached) a recipe as a mono float clip at kFrequency;
    // throws std::out_of_range for an unknown name.
    AudioClipPtr Get(const std::string& name);
    // Renders without caching.
    AudioClipPtr Render(const std::string& name) const;
    // Renders the named recipes that are not cached yet, a few side by side,
    // and caches them; unknown names are skipped. Afterwards Get is immediate.
    void Prepare(const std::vector<std::string>& names);

  private:
    std::map<std::string, std::shared_ptr<const synth::Recipe>> recipes_;
    std::map<std::string, AudioClipPtr> cache_;
};

}  // namespace engine
