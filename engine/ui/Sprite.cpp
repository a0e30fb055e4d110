#include "engine/ui/Sprite.h"

#include "engine/core/StaticState.h"

namespace engine::SpriteRegistry {

namespace {
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Table() {
    // A run registers its own sprites (their textures belong to its renderer).
    static thread_local std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> table;
    return table;
}
const bool registered = StaticState::Register("SpriteRegistry", [] { Table().clear(); });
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
