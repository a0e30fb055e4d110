#include "army/ArmyLifeUI.h"

#include <string>

#include "army/CToolsBattle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"

namespace zarnoth {

engine::Ref<ArmyLifeUI> ArmyLifeUI::This;
int ArmyLifeUI::alliesMaxHP = 2000;
int ArmyLifeUI::enemiesMaxHP = 2000;
int ArmyLifeUI::currentAlliesHP = 0;
int ArmyLifeUI::currentEnemiesHP = 0;
bool ArmyLifeUI::isGameNotEnd = false;
bool ArmyLifeUI::isAlliesFailed = false;
bool ArmyLifeUI::isEnemiesFailed = false;
const std::array<const char*, 6> ArmyLifeUI::kPartNames = {"alliesLife",      "alliesLifeText",
                                                           "isMeCheater",     "enemiesLife",
                                                           "enemiesLifeText", "isOpponentCheater"};

namespace {

const bool registered = engine::StaticState::Register("ArmyLifeUI", &ArmyLifeUI::ResetStatics);

// One side's bar and text; true when that side is gone.
bool ShowSide(engine::Image* bar, engine::Text* text, int current, int maximum) {
    // An empty maximum shows an empty bar.
    if (bar)
        bar->SetFillAmount(maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum)
                                       : 0.0f);
    if (current < 1) {
        if (text) text->SetText(Language::GetEliminatedLanguage());
        return true;
    }
    if (text) text->SetText(std::to_string(current));
    return false;
}

}  // namespace

void ArmyLifeUI::ResetStatics() {
    This.reset();
    alliesMaxHP = 2000;
    enemiesMaxHP = 2000;
    currentAlliesHP = 0;
    currentEnemiesHP = 0;
    isGameNotEnd = false;
    isAlliesFailed = false;
    isEnemiesFailed = false;
}

void ArmyLifeUI::ShowArmyLifeUI() {
    alliesMaxHP = CToolsBattle::GetTotalAliveAnimalLife(factionType::ally);
    enemiesMaxHP = CToolsBattle::GetTotalAliveAnimalLife(factionType::enemy);
    DoInit();
    if (ArmyLifeUI* shown = This.get()) {
        if (engine::Text* marker = shown->isMeCheater.get()) marker->gameObject()->SetActive(false);
        if (engine::Text* marker = shown->isOpponentCheater.get())
            marker->gameObject()->SetActive(false);
    }
}

void ArmyLifeUI::DoInit() {
    if (ArmyLifeUI* shown = This.get()) shown->Init();
}

void ArmyLifeUI::CheckGameIsEnd() {
    isAlliesFailed = false;
    isEnemiesFailed = false;
    isGameNotEnd = false;
}

void ArmyLifeUI::Init() {
    currentAlliesHP = CToolsBattle::GetTotalAliveAnimalLife(factionType::ally);
    currentEnemiesHP = CToolsBattle::GetTotalAliveAnimalLife(factionType::enemy);
    if (ShowSide(alliesLife.get(), alliesLifeText.get(), currentAlliesHP, alliesMaxHP) &&
        isGameNotEnd)
        isAlliesFailed = true;
    if (ShowSide(enemiesLife.get(), enemiesLifeText.get(), currentEnemiesHP, enemiesMaxHP) &&
        isGameNotEnd)
        isEnemiesFailed = true;
    if (currentAlliesHP > 0 && currentEnemiesHP > 0) isGameNotEnd = true;
}

namespace {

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
    This = this;
    Init();
}

}  // namespace zarnoth
