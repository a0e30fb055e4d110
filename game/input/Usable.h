#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

namespace zarnoth {

// An object of the scene the player can point at and click (a garage machine, a
// button standing in the world). Its label, if it has one, shows the hover text
// while the pointer is on it.
class Usable : public engine::Behaviour {
  public:
    engine::Ref<engine::TextMesh> text;

    virtual void Use() {}
    virtual std::string GetHoverText() { return "???"; }
};

class UsableButton : public Usable {};

}  // namespace zarnoth
