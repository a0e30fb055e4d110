/*
 * Runs the campaign's side of a battle: what a fight start, a victory and a battle's end change in
 * the player's records, and how a beaten wave gives way to the next. The battle hooks read the
 * current match from GameModeManager::match() and write to the saved game data, the mission offers
 * or LevelStarter's launch state. SpawnNextWave is a coroutine that waits for ClearDeadUnits, then
 * runs PlayArrivalEffects beside itself; both work on BattleRun's aliveAnimals list. Because
 * SandboxMode derives from this class, the hooks that touch campaign progress test IsSandbox
 * first.
 */
#include "modes/CampaignMode.h"

#include <string>
#include <utility>
#include <vector>

#include "army/ArmyLifeUI.h"
#include "army/BattlefieldManager.h"
#include "battle/AnimalBody.h"
#include "battle/BattleRun.h"
#include "core/ContextServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "modes/CampaignContent.h"
#include "modes/LevelStarter.h"
#include "modes/SandboxMode.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"
#include "persistence/PlayerOffers.h"
#include "render/Effects.h"

namespace zarnoth {

namespace {

// Seconds between two remove effects over the fallen.
constexpr float kRemoveEffectInterval = 0.03f;

void AddCampaignMode(engine::GameObject& battlefield) {
    battlefield.AddComponent<CampaignMode>();
}

void AddSandboxMode(engine::GameObject& battlefield) {
    battlefield.AddComponent<SandboxMode>();
}

// Destroys an effect copy that is still there.
void DestroyEffect(const engine::Ref<engine::GameObject>& effect) {
    if (effect) engine::Destroy(effect.get());
}

}  // namespace

// The array is indexed by the GameModeType value, so both values must stay below its size of 3.
// The slot not written here keeps what it held.
void RegisterGameModePlacers() {
    std::array<PlacerMaker, 3>& makers = BattlefieldManager::placers().placerMakers;
    makers[static_cast<std::size_t>(GameModeType::Campaign)] = AddCampaignMode;
    makers[static_cast<std::size_t>(GameModeType::Sandbox)] = AddSandboxMode;
}

// Integer division drops the remainder: a prize of 8 pays 1 on a defeat, and a prize below 7 pays
// 0.
int CampaignMode::GetPrize(bool won) {
    return won ? GameModeManager::match().winPrizeSP : GameModeManager::match().winPrizeSP / 7;
}

bool CampaignMode::CountsForCampaign() {
    return true;
}

// Tests the object's real type, so a class derived from SandboxMode counts as sandbox too.
bool CampaignMode::IsSandbox() const {
    return dynamic_cast<const SandboxMode*>(this) != nullptr;
}

// Sandbox fights skip only the counter; they still save and start their music.
void CampaignMode::OnFightStarted() {
    if (!IsSandbox() && PersistenData::records().gameData)
        CountUp(PersistenData::records().gameData->offlGamesPlayed);
    PersistenData* persistence = PersistenData::instance();
    // The save runs on the PersistenData component when there is one, and otherwise on this
    // placer, so it is started either way.
    engine::Behaviour& runner = persistence ? static_cast<engine::Behaviour&>(*persistence) : *this;
    runner.StartCoroutine(PersistenData::SaveRoutine(true, {}));
    ContextServices::Get().PlayMusic(GameModeManager::match().musicIndex);
}

void CampaignMode::OnBattleWon() {
    if (!CountsForCampaign() || IsSandbox() || !PersistenData::records().gameData) return;
    GameData& progress = *PersistenData::records().gameData;
    CountUp(progress.offlGamesWon);
    // Replaying an older mission unlocks nothing.
    const int day = GameModeManager::match().levelIndex;
    // With progress at 4, winning day 4 moves it to 5, while winning day 2 again stops here. A
    // match whose levelIndex is 0 or less never moves progress, though the win has already been
    // counted above.
    if (day <= 0 || day != progress.CampaignProgresses()) return;
    progress.CampaignProgresses(day + 1);
    for (const CampaignDay& next : BuiltInCampaign().days)
        if (next.levelIndex == day + 1 && next.waves.empty())
            LevelStarter::launch().storyDue = true;
}

void CampaignMode::OnBattleOver() {
    MatchRecord& match = GameModeManager::match();
    // A negative randomMission means the match did not come from a random-mission entry. Setting
    // it to -1 at the end also makes a second call for the same match do nothing.
    if (IsSandbox() || match.randomMission < 0) return;
    PlayerOffers::current().randomMissions.erase(match.randomMission);
    PlayerOffers::Save();
    match.randomMission = -1;
}

engine::Routine CampaignMode::SpawnNextWave() {
    // The flag stays set until the AI controllers are added, so a second call during the waits
    // ends at once instead of bringing in the wave twice.
    if (waveSpawning) co_return;
    waveSpawning = true;
    co_await engine::WaitForSeconds{1.0f};
    co_await ClearDeadUnits();
    co_await engine::WaitForSeconds{1.5f};
    SpawnEnemyArmy();
    // Started, not awaited: the arrival effects hide the new units for one second, which the
    // one-second wait below matches before the controllers are added.
    StartCoroutine(PlayArrivalEffects(factionType::enemy));
    ArmyLifeUI::ShowArmyLifeUI();
    co_await engine::WaitForSeconds{1.0f};
    AddAIControllers();
    waveSpawning = false;
}

engine::Routine CampaignMode::ClearDeadUnits() {
    co_await engine::WaitForEndOfFrame{};
    std::vector<engine::Ref<engine::GameObject>> effects;
    // A copy: the list changes while the routine waits.
    std::vector<engine::Ref<AnimalBody>> units;
    for (AnimalBody* unit : BattleRun::current().aliveAnimals)
        if (unit) units.emplace_back(unit);
    // Each Ref is tested again because a unit may have been destroyed during an earlier wait.
    // Living units are skipped without a wait, so ten fallen units take 0.3 seconds here.
    for (const engine::Ref<AnimalBody>& unit : units) {
        if (!unit || unit->isAlive()) continue;
        if (const engine::Template* removeEffect = ContextServices::Get().removeEffect()) {
            const engine::Transform* at =
                unit->headPosition ? unit->headPosition.get() : unit->transform();
            effects.emplace_back(
                engine::Instantiate(*removeEffect, at->position(), engine::Quaternion::identity()));
        }
        co_await engine::WaitForSeconds{kRemoveEffectInterval};
    }
    co_await engine::WaitForSeconds{1.0f};
    // The list is read afresh after the waits, and the fallen are gathered before the first is
    // destroyed, so nothing is destroyed while aliveAnimals is being walked.
    std::vector<AnimalBody*> fallen;
    for (AnimalBody* unit : BattleRun::current().aliveAnimals)
        if (unit && !unit->isAlive()) fallen.push_back(unit);
    for (auto it = fallen.rbegin(); it != fallen.rend(); ++it) engine::Destroy((*it)->gameObject());
    for (const engine::Ref<engine::GameObject>& effect : effects)
        if (effect) StopEffectEmission(*effect);
    // Emission has stopped by now; this second lets the particles already out fade before their
    // objects go.
    co_await engine::WaitForSeconds{1.0f};
    for (const engine::Ref<engine::GameObject>& effect : effects) DestroyEffect(effect);
}

engine::Routine CampaignMode::PlayArrivalEffects(factionType faction) {
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<AnimalBody>>> arrivals;
    ContextServices& context = ContextServices::Get();
    const bool hasContext = context.HasContext();
    for (AnimalBody* unit : BattleRun::current().aliveAnimals) {
        if (!unit || unit->faction != faction || !unit->isAlive()) continue;
        const engine::Template* effect =
            hasContext ? context.GetSpawnEffectByMaterialType(unit->GetAnimalType()) : nullptr;
        // Without a context or a matching effect the copy is null, but the unit is still hidden
        // and shown again a second later.
        engine::GameObject* copy = effect
                                       ? engine::Instantiate(*effect, unit->transform()->position(),
                                                             engine::Quaternion::identity())
                                       : nullptr;
        arrivals.emplace_back(copy, unit);
        unit->gameObject()->SetActive(false);
    }
    co_await engine::WaitForSeconds{1.0f};
    // Both Refs are tested because the effect or the unit may have gone during the wait.
    for (auto& [effect, unit] : arrivals) {
        if (effect) StopEffectEmission(*effect);
        if (unit) unit->gameObject()->SetActive(true);
    }
    co_await engine::WaitForSeconds{1.0f};
    for (auto& arrival : arrivals) DestroyEffect(arrival.first);
}

}  // namespace zarnoth
