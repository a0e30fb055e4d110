#pragma once

#include <memory>
#include <vector>

namespace engine {
struct Sprite;
}

namespace zarnoth {

// One loading animation: its pictures in order.
struct LoadingSpriteArray {
    // A new record has ten empty slots.
    std::vector<std::shared_ptr<const engine::Sprite>> sprites =
        std::vector<std::shared_ptr<const engine::Sprite>>(10);
};

}  // namespace zarnoth
