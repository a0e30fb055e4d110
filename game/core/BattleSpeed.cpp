/*
 * Steps the battle clock through its speeds and shows the current one on the battle panel. Cycle
 * and Reset change the stored factor, then Apply carries it to the engine and the label.
 */
#include "core/BattleSpeed.h"

#include <string>

#include "core/CTools.h"
#include "core/CToolsUi.h"
#include "core/SessionPart.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "persistence/GameModeManager.h"

namespace zarnoth {

namespace {

constexpr const char* kLabelPath = "battlePanel/speed";

// Compared in unscaled time, since the scaled clock is itself slowed.
bool SlowMotionRunning() {
    const CTools* context = CTools::instance();
    return context && context->ttime >= engine::Time::unscaledTime();
}

}  // namespace

BattleSpeedState& BattleSpeed::state() {
    return SessionPart<BattleSpeedState>();
}

void BattleSpeed::Cycle() {
    // Players of a match share one clock.
    if (GameModeManager::isMultiplayer()) return;
    float& factor = state().factor;
    // Goes 1, 2, 4 and back to 1.
    factor = factor >= 4 ? 1.0f : factor * 2;
    Apply();
}

void BattleSpeed::Reset() {
    state().factor = 1;
    Apply();
}

// During a pause or slow motion only the label changes; the stored factor waits for a later Apply.
void BattleSpeed::Apply() {
    const float factor = state().factor;
    if (!CTools::state().isPaused && !SlowMotionRunning()) engine::Time::SetTimeScale(factor);
    if (auto* label = context_ui::Component<engine::Text>(kLabelPath))
        label->SetText("\xC3\x97" + std::to_string(static_cast<int>(factor)));
}

}  // namespace zarnoth
