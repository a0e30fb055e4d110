/*
 * Folds one input snapshot into another, so input from several sources can act as one: flags are
 * ORed, while scroll and text accumulate.
 */
#include "engine/ui/UiInput.h"

namespace engine {

void UiInput::Merge(const UiInput& o) {
    // Without a pointer in o, the position already held stays; otherwise the later one wins.
    if (o.pointerPresent) {
        pointerPresent = true;
        pointerPosition = o.pointerPosition;
    }
    for (int b = 0; b < kButtonCount; ++b) {
        buttonDown[b] = buttonDown[b] || o.buttonDown[b];
        buttonPressed[b] = buttonPressed[b] || o.buttonPressed[b];
        buttonReleased[b] = buttonReleased[b] || o.buttonReleased[b];
    }
    scrollDelta += o.scrollDelta;
    text += o.text;
    up = up || o.up;
    down = down || o.down;
    left = left || o.left;
    right = right || o.right;
    submit = submit || o.submit;
    cancel = cancel || o.cancel;
    backspace = backspace || o.backspace;
    deleteForward = deleteForward || o.deleteForward;
    home = home || o.home;
    end = end || o.end;
}

}  // namespace engine
