#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"

namespace engine {

// A text label placed in the world at its object's position, facing the camera.
// `characterSize` is the height of a line in world units; its size on screen
// follows the distance.
class TextMesh : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~TextMesh() override;

    std::string text;
    float characterSize = 0.5f;
    int fontSize = 32;  // resolution of the glyphs
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    void CopyAuthored(const Component& source) override;

    static const std::vector<TextMesh*>& All();
};

}  // namespace engine
