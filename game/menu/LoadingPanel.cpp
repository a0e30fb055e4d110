/*
 * Plays the picture sequences of a loading screen. The layout factory fills in the sets and the
 * path of the image, Awake turns that path into the image, enabling the panel moves on to another
 * set, and Update swaps the picture when its time has come.
 */
#include "menu/LoadingPanel.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "menu/MenuPictures.h"

namespace zarnoth {

void LoadingPanel::Awake() {
    // An image assigned directly wins over the path; with neither, the panel just shows no
    // animation.
    if (loadingSprite || loadingSpritePath.empty()) return;
    engine::Transform* t = transform()->Find(loadingSpritePath);
    loadingSprite = t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!loadingSprite)
        engine::Log::Error("LoadingPanel on '" + engine::UiSystem::PathOf(*gameObject()) +
                           "': no image '" + loadingSpritePath + "'");
}

void LoadingPanel::OnEnable() {
    // The step comes before the first showing: with three sets the order is 1, 2, 0. With no sets
    // the index stays 0.
    if (++_index >= static_cast<int>(spritesArray.size())) _index = 0;
}

void LoadingPanel::Update() {
    const float now = engine::Time::time();
    if (now <= _delyUpdateTime || spritesArray.empty()) return;
    const auto& sprites = spritesArray[static_cast<size_t>(_index)].sprites;
    if (sprites.empty()) return;
    // OnEnable leaves this index alone, so the wrap also covers a change to a shorter set.
    if (_currentIndex >= static_cast<int>(sprites.size())) _currentIndex = 0;
    // Counted from now, so a slow frame delays the next picture and none is skipped.
    _delyUpdateTime = now + kFrameSeconds;
    if (loadingSprite) loadingSprite->sprite = sprites[static_cast<size_t>(_currentIndex)];
    ++_currentIndex;
}

void LoadingPanel::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "LoadingPanel",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            auto* panel = element.AddComponent<LoadingPanel>();
            for (const auto& [field, value] : args) {
                if (field == "loadingSprite") {
                    panel->loadingSpritePath = value;
                } else if (field == "sets") {
                    std::istringstream names(value);
                    for (std::string set; names >> set;) {
                        LoadingSpriteArray record;
                        // The ten empty slots must go, because the size of the list serves as the
                        // number of the next picture to look up.
                        record.sprites.clear();
                        while (auto sprite = engine::SpriteRegistry::Find(menu_pictures::FrameName(
                                   set, static_cast<int>(record.sprites.size()))))
                            record.sprites.push_back(std::move(sprite));
                        if (record.sprites.empty())
                            throw std::invalid_argument("LoadingPanel: no sprite \"" +
                                                        menu_pictures::FrameName(set, 0) + "\"");
                        panel->spritesArray.push_back(std::move(record));
                    }
                } else {
                    throw std::invalid_argument("LoadingPanel has no field \"" + field + "\"");
                }
            }
        });
}

}  // namespace zarnoth
