// Sound recipe files (content/sounds/*.json): any text either is refused with the file's own
// error or adds recipes that each have a name and say what they are.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/SoundLibrary.h"

using zarnoth_fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    engine::SoundLibrary library;
    try {
        library.AddJson(std::string(zarnoth_fuzz::Text(data, size)), "recipes.json");
    } catch (const engine::SoundRecipeError& error) {
        Expect(std::string(error.what()).starts_with("recipes.json: "), "the error names the file");
        return 0;
    }
    for (const std::string& name : library.names()) {
        Expect(library.Has(name), "every recipe is found by its name");
        Expect(library.fileOf(name) == "recipes.json", "and knows its file");
    }
    return 0;
}
