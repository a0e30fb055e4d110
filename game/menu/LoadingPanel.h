#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "menu/LoadingSpriteArray.h"

namespace engine {
class Image;
}

namespace zarnoth {

// The animated picture of the loading panel. Each showing of the panel moves on to the
// next animation, so successive loading screens take turns; the pictures of the current
// one follow each other at a fixed pace on the game clock.
class LoadingPanel : public engine::Behaviour {
  public:
    static constexpr float kFrameSeconds = 0.075f;

    engine::Ref<engine::Image> loadingSprite;
    std::vector<LoadingSpriteArray> spritesArray;
    // The current animation and the next picture of it.
    int _index = 0;
    int _currentIndex = 0;
    // Game-clock time of the next picture.
    float _delyUpdateTime = 0;
    // How a layout names `loadingSprite`: a name path below the panel.
    std::string loadingSpritePath;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Lets layouts attach it: {"type": "LoadingPanel", "loadingSprite": "picture",
    // "sets": "a b"}, where each set name stands for the registered sprites "a/0",
    // "a/1", ... (as many as there are in a row).
    static void RegisterLayoutComponent();
};

}  // namespace zarnoth
