/*
 * Loads the species, campaign and sounds once and ignores what the loaders return, so broken
 * content becomes one error text.
 */
#include "ContentCheck.h"

#include <exception>

#include "catalogue/SpeciesCatalogue.h"
#include "core/ContentPaths.h"
#include "engine/audio/SoundLibrary.h"
#include "modes/CampaignContent.h"

namespace zarnoth_commands {

bool CheckGameContent(std::string& error) {
    const std::filesystem::path dir = zarnoth::ContentDir();
    // This check fills `error` itself, while the loaders below report by throwing, hence the try.
    if (!zarnoth::CheckContentFiles(dir, error)) return false;
    try {
        zarnoth::LoadSpeciesCatalogue(dir / "species.json");
        zarnoth::LoadCampaign(zarnoth::CampaignFile());
        engine::SoundLibrary::LoadFolder(dir / "sounds");
    } catch (const std::exception& e) {
        error = std::string("a content file is broken: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace zarnoth_commands
