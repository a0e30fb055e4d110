#pragma once

#include "engine/core/Component.h"

namespace zarnoth {

// Marks the object of the splash picture; it does nothing itself.
class Splansh : public engine::Behaviour {
  public:
    // Lets layouts attach it: {"type": "Splansh"}.
    static void RegisterLayoutComponent();
};

}  // namespace zarnoth
