#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// What the UI reads of one frame's input. The app fills it from engine/input each
// frame; tests fill it directly. Pointer positions are screen pixels with the
// origin at the bottom-left corner and y going up.
struct UiInput {
    enum Button { kLeft = 0, kRight = 1, kMiddle = 2, kButtonCount = 3 };

    // False when there is no pointer this frame (no mouse, no finger down); the
    // position is then ignored.
    bool pointerPresent = false;
    Vector2 pointerPosition{};
    bool buttonDown[kButtonCount] = {};      // held now
    bool buttonPressed[kButtonCount] = {};   // went down this frame
    bool buttonReleased[kButtonCount] = {};  // went up this frame
    Vector2 scrollDelta{};                   // wheel notches; +y scrolls towards the top
    std::string text;                        // UTF-8 typed this frame
    // Navigation (arrow keys, d-pad, stick flicks): pressed this frame.
    bool up = false, down = false, left = false, right = false;
    bool submit = false;  // Return, gamepad A
    bool cancel = false;  // Escape, gamepad B
    bool backspace = false, deleteForward = false, home = false, end = false;

    // Adds `other` to this frame: buttons and keys are OR-ed, scroll added, text
    // appended; its pointer position wins when it has one.
    void Merge(const UiInput& other);
};

}  // namespace engine
