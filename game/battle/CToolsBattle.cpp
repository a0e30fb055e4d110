/*
 * Shows how a battle ended and takes the player back to the menu. Endbattle fills the result panel
 * and widens it over several frames; PressEndGameButton later starts EndGame, which narrows the
 * panel and loads the menu scene. Both routines wait between steps, and the panel can be freed
 * meanwhile, so they hold it through a handle and check that after waiting. The life totals and
 * the single-press flag come from the session's BattleRun.
 */
#include "battle/CToolsBattle.h"

#include <algorithm>
#include <string>

#include "battle/AnimalBody.h"
#include "battle/BattlePanelPaths.h"
#include "battle/BattleRun.h"
#include "core/CToolsUi.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"

namespace zarnoth {

namespace {

// One step of the panel's sideways opening and closing.
constexpr float kPanelStepSeconds = 0.02f;

// Does nothing for a null element or one without a text component, so a failed Find can be passed
// straight in.
void SetText(engine::Transform* element, const std::string& text) {
    if (!element) return;
    if (auto* label = element->gameObject()->GetComponent<engine::Text>()) label->SetText(text);
}

}  // namespace

// The draw's amber colours stand after the switch, so a value outside the enum gets them too.
CToolsBattle::Banner CToolsBattle::ResultBanner(BattleResultType battleResultType) {
    switch (battleResultType) {
        case BattleResultType::won:
            return {engine::Color::FromBytes(0x3F, 0xAE, 0x5A, 0xFF),
                    engine::Color::FromBytes(0x10, 0x16, 0x1E, 0xFF)};
        case BattleResultType::lost:
            return {engine::Color::FromBytes(0xC8, 0x40, 0x3A, 0xFF),
                    engine::Color::FromBytes(0xF4, 0xF1, 0xE8, 0xFF)};
        case BattleResultType::parity:
            break;
    }
    return {engine::Color::FromBytes(0xE0, 0xA0, 0x30, 0xFF),
            engine::Color::FromBytes(0x16, 0x1D, 0x26, 0xFF)};
}

int CToolsBattle::GetTotalAliveAnimalLife(factionType faction) {
    int total = 0;
    // Life below zero counts as zero, so overkill on one unit takes nothing from the others: 30,
    // -12 and 5 give 35.
    for (const AnimalBody* unit : BattleRun::current().aliveAnimals)
        if (unit && unit->faction == faction) total += std::max(0, unit->currentpartlife);
    return total;
}

engine::Routine CToolsBattle::Endbattle(BattleResultType battleResultType, int winpizzle) {
    engine::Log::Debug("Host: the battle is over, an ad");
    ContextServices::Get().Ad2Func();

    engine::GameObject* panel = context_ui::Child(battlePanelPaths::endBattlePanel);
    if (!panel) {
        engine::Log::Error(std::string("No result panel \"") + battlePanelPaths::endBattlePanel +
                           "\" in this scene");
        co_return;
    }
    // The result panel takes the screen: the units' names, life bars and floating texts
    // stop drawing over it (the scene's next context allows them again).
    ContextState::current().guiState = false;
    engine::Transform* t = panel->transform();
    // Set to no width before the panel is activated, so it doesn't appear at full width ahead of
    // the opening.
    t->SetLocalScale({0, kEndPanelHeightScale, 1});
    panel->SetActive(true);
    SetText(t->Find("moneyWon"), "+" + std::to_string(winpizzle));

    ContextServices& context = ContextServices::Get();
    engine::Transform* resultBG = t->Find("resultBG");
    // The result's text is expected as the first child of the banner; without a banner or child it
    // stays null, and the steps below skip it.
    engine::Transform* resultText =
        resultBG && resultBG->childCount() > 0 ? resultBG->GetChild(0) : nullptr;
    const Banner banner = ResultBanner(battleResultType);
    if (auto* image = resultBG ? resultBG->gameObject()->GetComponent<engine::Image>() : nullptr)
        image->color = banner.background;
    if (auto* label = resultText ? resultText->gameObject()->GetComponent<engine::Text>() : nullptr)
        label->color = banner.text;
    // A draw takes neither branch: the label keeps the text it had, and no sound plays.
    if (battleResultType == BattleResultType::won) {
        SetText(resultText, Language::BattleVictory());
        context.PlayOneShot(ContextSound::win_battle_sound);
    } else if (battleResultType == BattleResultType::lost) {
        SetText(resultText, Language::BattleFailed());
        context.PlayOneShot(ContextSound::lose_battle_sound);
    }

    // The panel grows across frames: it is read again after each wait.
    engine::Ref<engine::Transform> shown(t);
    // Eleven steps from width 0 to 1, with 0.02 s waited after each: about 0.22 s in all, or
    // longer when frames are slow.
    for (int i = 0; i <= 10; ++i) {
        shown.untilFreed()->SetLocalScale({static_cast<float>(i) / 10.0f, kEndPanelHeightScale, 1});
        co_await engine::WaitForSeconds{kPanelStepSeconds};
        if (!shown.untilFreed()) co_return;
    }
    shown.untilFreed()->SetLocalScale({1, kEndPanelHeightScale, 1});
}

void CToolsBattle::PressEndGameButton() {
    if (BattleRun::current().pressedEndGameButton) return;
    ContextServices& context = ContextServices::Get();
    context.ShowInsertAdWhileBtnMenuClicked();
    // Set before the routine starts, so a further press returns at the check above instead of
    // loading the menu twice.
    BattleRun::current().pressedEndGameButton = true;
    context.StartRoutine(EndGame());
}

engine::Routine CToolsBattle::EndGame() {
    engine::Log::Info("The battle is over");
    if (engine::GameObject* panel = context_ui::Child(battlePanelPaths::endBattlePanel)) {
        // The panel object goes with the scene; a handle notices that.
        engine::Ref<engine::GameObject> ref(panel);
        panel->transform()->SetLocalScale({1, 1, 1});
        for (int i = 10; i >= 0; --i) {
            // Leaves only the loop, not the routine: the menu must still load when the panel is
            // gone.
            if (!ref) break;
            ref->transform()->SetLocalScale({static_cast<float>(i) / 10.0f, 1, 1});
            co_await engine::WaitForSeconds{kPanelStepSeconds};
        }
        if (ref) {
            ref->transform()->SetLocalScale({0, 1, 1});
            ref->SetActive(false);
        }
    }
    // Reached with or without a panel, so a scene that lacks one can still be left.
    ContextServices::Get().LoadLevelAsync("menu");
}

}  // namespace zarnoth
