#include "engine/ui/Sprite.h"

#include "engine/core/Engine.h"

namespace engine::SpriteRegistry {

namespace {
// A run registers its own sprites (their textures belong to its renderer).
struct SpriteTable {
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
};
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Table() {
    return Engine::Current().RunState<SpriteTable>().sprites;
}
}  // namespace

void Register(std::shared_ptr<const Sprite> sprite) {
    if (sprite) Table()[sprite->name] = std::move(sprite);
}

std::shared_ptr<const Sprite> Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void Clear() {
    Table().clear();
}

}  // namespace engine::SpriteRegistry
