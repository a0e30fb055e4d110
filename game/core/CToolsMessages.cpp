// The on-screen message stack and the outlined label and solid box of every overlay.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CTools.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace zarnoth {

namespace {

// Stack geometry: one line per message, the stack's bottom 20 pixels above the edge.
constexpr float kLineHeight = 25;
constexpr float kStackBase = 20;

}  // namespace

void CTools::AddMessColor(std::string_view _mess) {
    AddMessColor(_mess, engine::Color::white());
}

void CTools::AddMessColor(std::string_view _mess, engine::Color color) {
    state().ColorMessList.emplace_back(std::string(_mess), color);
}

// A null pointer adds no message.
void CTools::AddMessColor(const std::string* _mess, engine::Color color) {
    if (_mess) AddMessColor(std::string_view(*_mess), color);
}

void CTools::Update() {
    UpdateMessages();
}

// messagesOffset is the distance from the bottom of the screen up to the top of the first line. It
// moves towards its target each frame, while expired messages are cleared out only about every
// half second.
void CTools::UpdateMessages() {
    std::vector<ColorMess>& ColorMessList = state().ColorMessList;
    const float now = engine::Time::time();
    if (now > currenttime) {
        currenttime = now + 0.5f;
        const auto before = ColorMessList.size();
        std::erase_if(ColorMessList, [](const ColorMess& m) { return m.IsOver(); });
        // Taking the removed lines off the offset keeps the rest in place when the oldest ones go.
        // With three messages at offset 95, removing the first two gives 45, and the third, now at
        // index 0, is still drawn 45 pixels above the edge.
        messagesOffset -= kLineHeight * static_cast<float>(before - ColorMessList.size());
    }
    const float target = static_cast<float>(ColorMessList.size()) * kLineHeight + kStackBase;
    // Covers a share of the remaining way each frame. When a second message raises the target from
    // 45 to 70, a frame of 0.02 seconds moves the offset by a fifth of 25, to 50.
    messagesOffset = engine::Mathf::Lerp(messagesOffset, target, engine::Time::deltaTime() * 10);
}

void CTools::OnGUI() {
    ContextState& context = state();
    const std::vector<ColorMess>& ColorMessList = context.ColorMessList;
    engine::GUIStyle& labelGuiStyle = context.labelGuiStyle;
    // Messages are hidden during a pause but stay in the list.
    if (context.isPaused || ColorMessList.empty()) return;
    labelGuiStyle.alignment = engine::TextAnchor::MiddleLeft;
    labelGuiStyle.fontSize = 30;
    const float height = static_cast<float>(engine::Screen::height());
    for (int k = static_cast<int>(ColorMessList.size()) - 1; k >= 0; --k) {
        const ColorMess& message = ColorMessList[k];
        const engine::Color color = message.GetMessColor();
        labelGuiStyle.normal.textColor = color;
        const engine::Rect rect(20, height - messagesOffset + kLineHeight * static_cast<float>(k),
                                500, 30);
        DrawGUI(rect, message.GetMess(), labelGuiStyle, color.a);
    }
}

// alpha applies to the outline alone, so OnGUI passes the message colour's own alpha to make both
// fade together. The outline is four black copies shifted one pixel diagonally, drawn before the
// text.
void CTools::DrawGUI(const engine::Rect& rect, const std::string& str, engine::GUIStyle& style,
                     float alpha) {
    const engine::Color textColor = style.normal.textColor;
    style.normal.textColor = engine::Color(0, 0, 0, alpha);
    static constexpr float offsets[4][2] = {{-1, 1}, {1, -1}, {1, 1}, {-1, -1}};
    for (const auto& o : offsets)
        engine::GUI::Label(engine::Rect(rect.x + o[0], rect.y + o[1], rect.width, rect.height), str,
                           style);
    style.normal.textColor = textColor;
    engine::GUI::Label(rect, str, style);
}

// A single pixel fills a box of whatever size. It is rewritten and uploaded only when the colour
// differs from the last one used, so a run of boxes in one colour costs no upload.
void CTools::SetBackgroundColor(const engine::Rect& rect, engine::Color color) {
    ContextState& context = state();
    engine::GUIStyle& style = context.solidBoxStyle;
    std::shared_ptr<engine::Texture>& backgroundTex = context.backgroundTex;
    engine::Color& _currentColor = context._currentColor;
    if (!backgroundTex) {
        backgroundTex = std::make_shared<engine::Texture>(1, 1);
        backgroundTex->SetPixel(0, 0, _currentColor);
        // Copies the skin's box style, so the background set below changes the context's copy and
        // not the skin itself.
        style = engine::GUI::skin().box;
    }
    style.normal.background = backgroundTex;
    if (color != _currentColor) {
        _currentColor = color;
        backgroundTex->SetPixel(0, 0, color);
        backgroundTex->Apply();
    }
    engine::GUI::Box(rect, {}, style);
}

}  // namespace zarnoth
