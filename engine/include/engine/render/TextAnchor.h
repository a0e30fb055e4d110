#pragma once

// Where a text sits inside its rectangle. The retained UI names the same nine
// positions; one definition serves both, so a file may use labels of either kind.
#if __has_include("engine/ui/UiPainter.h")
#include "engine/ui/UiPainter.h"
#else
namespace engine {
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
}  // namespace engine
#endif
