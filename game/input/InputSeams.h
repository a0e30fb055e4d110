#pragma once

#include <functional>
#include <optional>

#include "engine/core/Math.h"

// What the input queries and the focus keeper ask of the phone
// controls, which are built on top of them. Each hook has a default that holds
// without those parts; they install their own answers when they start. `Reset` puts
// the defaults back.
namespace zarnoth {

struct InputSeams {
    // The on-screen joystick of the phone controls, when those controls are in the
    // scene. Default: none.
    static std::function<std::optional<engine::Vector2>()> touchJoystick;

    static void Reset();
};

}  // namespace zarnoth
