/*
 * Measures both armies' living life and shows it on the display enabled last, which the static
 * calls reach through the session's ArmyLife. ShowArmyLifeUI takes new maxima and then refreshes,
 * while DoInit only refreshes against the maxima already held. Init does the refresh and raises
 * the end flags, which stay up until CheckGameIsEnd clears them.
 */
#include "army/ArmyLifeUI.h"

#include <string>

#include "battle/CToolsBattle.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"

namespace zarnoth {

const std::array<const char*, 6> ArmyLifeUI::kPartNames = {"alliesLife",      "alliesLifeText",
                                                           "isMeCheater",     "enemiesLife",
                                                           "enemiesLifeText", "isOpponentCheater"};

namespace {

// One side's bar and text; true when that side is gone.
bool ShowSide(engine::Image* bar, engine::Text* text, int current, int maximum) {
    // An empty maximum shows an empty bar.
    if (bar)
        bar->SetFillAmount(maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum)
                                       : 0.0f);
    // Checked on the number and not on the bar, so 1 life left out of 2000 still shows "1" and
    // counts as standing.
    if (current < 1) {
        if (text) text->SetText(Language::GetEliminatedLanguage());
        return true;
    }
    if (text) text->SetText(std::to_string(current));
    return false;
}

}  // namespace

ArmyLife& ArmyLifeUI::life() {
    return SessionPart<ArmyLife>();
}

// The maxima must be stored before DoInit, which divides by them: a side with 500 life left of
// 2000 goes from a quarter bar back to a full one.
void ArmyLifeUI::ShowArmyLifeUI() {
    ArmyLife& l = life();
    l.alliesMaxHP = CToolsBattle::GetTotalAliveAnimalLife(factionType::ally);
    l.enemiesMaxHP = CToolsBattle::GetTotalAliveAnimalLife(factionType::enemy);
    DoInit();
    if (ArmyLifeUI* shown = l.This.get()) {
        if (engine::Text* marker = shown->isMeCheater.get()) marker->gameObject()->SetActive(false);
        if (engine::Text* marker = shown->isOpponentCheater.get())
            marker->gameObject()->SetActive(false);
    }
}

void ArmyLifeUI::DoInit() {
    if (ArmyLifeUI* shown = life().This.get()) shown->Init();
}

// With isGameNotEnd cleared too, a side at 0 is not recorded as failed until a later refresh has
// seen both sides alive.
void ArmyLifeUI::CheckGameIsEnd() {
    ArmyLife& l = life();
    l.isAlliesFailed = false;
    l.isEnemiesFailed = false;
    l.isGameNotEnd = false;
}

void ArmyLifeUI::Init() {
    ArmyLife& l = life();
    l.currentAlliesHP = CToolsBattle::GetTotalAliveAnimalLife(factionType::ally);
    l.currentEnemiesHP = CToolsBattle::GetTotalAliveAnimalLife(factionType::enemy);
    // ShowSide stands first in the condition because it also draws: behind the flag, the bar would
    // not be refreshed before both armies had been seen alive.
    if (ShowSide(alliesLife.get(), alliesLifeText.get(), l.currentAlliesHP, l.alliesMaxHP) &&
        l.isGameNotEnd)
        l.isAlliesFailed = true;
    if (ShowSide(enemiesLife.get(), enemiesLifeText.get(), l.currentEnemiesHP, l.enemiesMaxHP) &&
        l.isGameNotEnd)
        l.isEnemiesFailed = true;
    if (l.currentAlliesHP > 0 && l.currentEnemiesHP > 0) l.isGameNotEnd = true;
}

namespace {

// Fails when the field has no path, when the path leads nowhere or when the element there lacks a
// T; `part` then keeps its old value.
template <class T>
bool BindPart(const ArmyLifeUI& display, const char* field, engine::Ref<T>& part) {
    const auto path = display.partPaths.find(field);
    engine::Transform* found =
        path == display.partPaths.end() ? nullptr : display.transform()->Find(path->second);
    T* component = found ? found->gameObject()->template GetComponent<T>() : nullptr;
    if (!component) {
        engine::Log::Error(std::string("Army life display: no part for ") + field +
                           (path == display.partPaths.end() ? "" : " at \"" + path->second + "\""));
        return false;
    }
    part = component;
    return true;
}

}  // namespace

// Each lookup stands before `&& ok`, so one missing part does not stop the others from being bound
// or logged.
bool ArmyLifeUI::BindParts() {
    bool ok = BindPart(*this, "alliesLife", alliesLife);
    ok = BindPart(*this, "alliesLifeText", alliesLifeText) && ok;
    ok = BindPart(*this, "isMeCheater", isMeCheater) && ok;
    ok = BindPart(*this, "enemiesLife", enemiesLife) && ok;
    ok = BindPart(*this, "enemiesLifeText", enemiesLifeText) && ok;
    ok = BindPart(*this, "isOpponentCheater", isOpponentCheater) && ok;
    return ok;
}

void ArmyLifeUI::OnEnable() {
    // The layout builds the parts after the display, so they are looked up here.
    if (!alliesLife && !partPaths.empty()) BindParts();
    life().This = this;
    Init();
}

}  // namespace zarnoth
