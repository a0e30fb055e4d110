// The on-screen message stack: its purge, its height and its drawing.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "context/CTools.h"
#include "core/ContextState.h"
#include "core/OverlayDrawing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "render/QualityManager.h"

namespace zarnoth {

namespace {

// Stack geometry (UI units): one line per message, the stack's bottom 20 above the edge.
constexpr float kLineHeight = 25;
constexpr float kStackBase = 20;

}  // namespace

void CTools::Update() {
    // Only the first context watches the frames; a later scene's copy is on its way out.
    if (instance() == this)
        QualityManager::WatchFrame(engine::Time::unscaledDeltaTime(), ContextState::isloading());
    UpdateMessages();
}

void CTools::UpdateMessages() {
    std::vector<ColorMess>& ColorMessList = state().ColorMessList;
    const float now = engine::Time::time();
    if (now > currenttime) {
        currenttime = now + 0.5f;
        const auto before = ColorMessList.size();
        std::erase_if(ColorMessList, [](const ColorMess& m) { return m.IsOver(); });
        messagesOffset -= kLineHeight * static_cast<float>(before - ColorMessList.size());
    }
    const float target = static_cast<float>(ColorMessList.size()) * kLineHeight + kStackBase;
    messagesOffset = engine::Mathf::Lerp(messagesOffset, target, engine::Time::deltaTime() * 10);
}

void CTools::OnGUI() {
    ContextState& context = state();
    const std::vector<ColorMess>& ColorMessList = context.ColorMessList;
    engine::GUIStyle& labelGuiStyle = context.labelGuiStyle;
    if (context.isPaused || ColorMessList.empty()) return;
    // Sized and placed in the UI's units, so the stack keeps its place beside the menus
    // (clear of their buttons) on a small window as on a large one.
    const engine::GameObject* canvas = ContextState::canvas();
    const engine::Canvas* ui = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr;
    const float scale = ui ? ui->scaleFactor() : 1.0f;
    labelGuiStyle.alignment = engine::TextAnchor::MiddleLeft;
    labelGuiStyle.fontSize = std::max(1, static_cast<int>(std::lround(30 * scale)));
    const float height = static_cast<float>(engine::Screen::height());
    for (int k = static_cast<int>(ColorMessList.size()) - 1; k >= 0; --k) {
        const ColorMess& message = ColorMessList[k];
        const engine::Color color = message.GetMessColor();
        labelGuiStyle.normal.textColor = color;
        const engine::Rect rect(
            20 * scale, height - (messagesOffset - kLineHeight * static_cast<float>(k)) * scale,
            500 * scale, 30 * scale);
        DrawGUI(rect, message.GetMess(), labelGuiStyle, color.a);
    }
}

}  // namespace zarnoth
