/*
 * Turns named JSON recipes into audio clips and keeps each rendered clip for reuse. LoadFolder and
 * AddJson fill recipes_; Get renders a name on first request, while Prepare renders a batch ahead
 * on a few threads. Both store into cache_ from the calling thread, and no lock guards either map,
 * so calls that change one library must not overlap with others on it.
 */
#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "engine/platform/OutsideFile.h"
#include "synth/Recipe.h"

namespace engine {

SoundLibrary::SoundLibrary() = default;
SoundLibrary::~SoundLibrary() = default;
SoundLibrary::SoundLibrary(SoundLibrary&&) noexcept = default;
SoundLibrary& SoundLibrary::operator=(SoundLibrary&&) noexcept = default;

SoundLibrary SoundLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw SoundRecipeError(folder.string() + ": not a folder of sound recipes");
    std::vector<std::filesystem::path> files;
    // Does not go into subfolders. A folder that cannot be opened sets ec and gives an empty loop,
    // which is why ec is checked afterwards.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec) throw SoundRecipeError(folder.string() + ": " + ec.message());
    // Directory order is unspecified; sorting fixes the load order, and with it which file is
    // blamed for a reused name.
    std::sort(files.begin(), files.end());
    SoundLibrary library;
    for (const auto& path : files) {
        std::string text, error;
        if (!ReadOutsideFile(path, kSoundRecipeFile, text, error)) throw SoundRecipeError(error);
        library.AddJson(text, path.filename().string());
    }
    return library;
}

void SoundLibrary::AddJson(const std::string& text, const std::string& fileName) {
    auto recipes = synth::ParseRecipes(text, fileName);
    // Checks the whole text against the stored names before storing anything, so a clash leaves
    // the library as it was.
    for (const auto& r : recipes)
        if (auto it = recipes_.find(r.name); it != recipes_.end())
            throw SoundRecipeError(fileName + ": " + (r.isMusic ? "music/" : "sounds/") + r.name +
                                   ": the name is already used in " + it->second->file);
    for (auto& r : recipes) {
        // Copied first, because the recipe is moved from below.
        const std::string name = r.name;
        cache_.erase(name);
        recipes_[name] = std::make_shared<const synth::Recipe>(std::move(r));
    }
}

std::vector<std::string> SoundLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : recipes_) out.push_back(name);
    return out;
}

bool SoundLibrary::Has(const std::string& name) const {
    return recipes_.count(name) != 0;
}

// Falls back to the name itself for unknown names and for plain sounds.
std::string SoundLibrary::title(const std::string& name) const {
    auto it = recipes_.find(name);
    if (it == recipes_.end() || !it->second->isMusic) return name;
    return it->second->music.title;
}

bool SoundLibrary::IsMusic(const std::string& name) const {
    auto it = recipes_.find(name);
    return it != recipes_.end() && it->second->isMusic;
}

std::string SoundLibrary::fileOf(const std::string& name) const {
    auto it = recipes_.find(name);
    return it == recipes_.end() ? std::string() : it->second->file;
}

AudioClipPtr SoundLibrary::Get(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    AudioClipPtr clip = Render(name);
    cache_[name] = clip;
    return clip;
}

// Unknown, cached and repeated names are skipped, so unlike Get this does not throw for a missing
// recipe.
void SoundLibrary::Prepare(const std::vector<std::string>& names) {
    std::vector<std::string> wanted;
    for (const std::string& name : names)
        if (Has(name) && !cache_.contains(name) &&
            std::find(wanted.begin(), wanted.end(), name) == wanted.end())
            wanted.push_back(name);
    if (wanted.empty()) return;
    // The synthesiser keeps no state between renders, so recipes render side by side;
    // the longest (the music loops) go first so the threads finish together.
    std::stable_sort(
        wanted.begin(), wanted.end(),
        [this](const std::string& a, const std::string& b) { return IsMusic(a) && !IsMusic(b); });
    std::vector<AudioClipPtr> clips(wanted.size());
    std::vector<std::exception_ptr> failures(wanted.size());
    // Hands each index to exactly one thread, so the slots of clips and failures are written
    // without a lock.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < wanted.size(); i = next++) {
            try {
                clips[i] = Render(wanted[i]);
            } catch (...) {
                // An exception that leaves a std::thread ends the program, so it is kept here and
                // rethrown after the join.
                failures[i] = std::current_exception();
            }
        }
    };
    // A few threads: each render holds its own working buffers (a music loop's are large).
    constexpr size_t kMostThreads = 2;
    // With 5 names and 8 cores this is min(5, 2, 8) = 2: the caller plus one pool thread.
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const size_t threads = std::min(
        {wanted.size(), kMostThreads, size_t{std::max(1u, std::thread::hardware_concurrency())}});
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Finished clips are cached before any rethrow, so one bad recipe does not waste the others.
    // The failure thrown is the first in wanted order, not in time.
    for (size_t i = 0; i < wanted.size(); ++i)
        if (clips[i]) cache_[wanted[i]] = clips[i];
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

// Runs on several threads at once under Prepare, so it must only read recipes_.
AudioClipPtr SoundLibrary::Render(const std::string& name) const {
    auto it = recipes_.find(name);
    if (it == recipes_.end()) throw std::out_of_range("no sound recipe named '" + name + "'");
    return AudioClip::FromFloat(name, synth::Render(*it->second, kFrequency), 1, kFrequency);
}

}  // namespace engine
