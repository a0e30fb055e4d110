#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace zarnoth {

// One on-screen notice of the message stack: it lives 7.5 seconds of game time,
// stays as posted for its first second and fades out over its last one.
class ColorMess {
  public:
    ColorMess(std::string text, engine::Color messColor);

    std::string mess;
    engine::Color color;
    float basetime = 7.5f;
    // Game time at which the message expires.
    float ttime = 0;

    bool IsOver() const;
    // The colour with the fade applied: alpha = seconds left once the first second is
    // over (above 1 draws opaque).
    engine::Color GetMessColor() const;
    const std::string& GetMess() const { return mess; }
};

// Posts a message on the context's stack (white unless a colour is given); the game
// context draws it. A missing text (null) is ignored.
void AddMessColor(std::string_view _mess);
void AddMessColor(std::string_view _mess, engine::Color color);
void AddMessColor(const std::string* _mess, engine::Color color = engine::Color::white());

}  // namespace zarnoth
