/*
 * Stamps each message with its expiry in game time when it is built, derives its fade from the
 * time left, and appends new ones to the session's ContextState list.
 */
#include "core/ColorMess.h"

#include <algorithm>
#include <utility>

#include "core/ContextState.h"
#include "engine/core/Time.h"

namespace zarnoth {

ColorMess::ColorMess(std::string text, engine::Color messColor)
    : mess(std::move(text)), color(messColor), ttime(engine::Time::time() + basetime) {}

bool ColorMess::IsOver() const {
    return engine::Time::time() > ttime;
}

engine::Color ColorMess::GetMessColor() const {
    const float now = engine::Time::time();
    // Posted at 10 s, a message expires at 17.5: its colour is unchanged until 11, then alpha is
    // the seconds left, 0.5 at 17.
    if (ttime > now + basetime - 1.0f) return color;
    engine::Color faded = color;
    faded.a = std::max(0.0f, ttime - now);
    return faded;
}

void AddMessColor(std::string_view _mess) {
    AddMessColor(_mess, engine::Color::white());
}

void AddMessColor(std::string_view _mess, engine::Color color) {
    ContextState::current().ColorMessList.emplace_back(std::string(_mess), color);
}

void AddMessColor(const std::string* _mess, engine::Color color) {
    if (_mess) AddMessColor(std::string_view(*_mess), color);
}

}  // namespace zarnoth
