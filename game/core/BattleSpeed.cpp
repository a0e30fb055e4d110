#include "core/BattleSpeed.h"

#include <string>

#include "core/CTools.h"
#include "core/CToolsUi.h"
#include "core/GameModeManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace zarnoth {

namespace {

const bool registered = engine::StaticState::Register("BattleSpeed", &BattleSpeed::ResetStatics);

constexpr const char* kLabelPath = "battlePanel/speed";

bool SlowMotionRunning() {
    const CTools* context = CTools::instance();
    return context && context->ttime >= engine::Time::unscaledTime();
}

}  // namespace

void BattleSpeed::ResetStatics() {
    factor_ = 1;
}

void BattleSpeed::Cycle() {
    // Players of a match share one clock.
    if (GameModeManager::isMultiplayer()) return;
    factor_ = factor_ >= 4 ? 1.0f : factor_ * 2;
    Apply();
}

void BattleSpeed::Reset() {
    factor_ = 1;
    Apply();
}

void BattleSpeed::Apply() {
    if (!CTools::isPaused && !SlowMotionRunning()) engine::Time::SetTimeScale(factor_);
    if (auto* label = context_ui::Component<engine::Text>(kLabelPath))
        label->SetText("\xC3\x97" + std::to_string(static_cast<int>(factor_)));
}

}  // namespace zarnoth
