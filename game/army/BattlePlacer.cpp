#include "army/BattlePlacer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "army/ArmyLifeUI.h"
#include "army/MoneyIconCounter.h"
#include "battle/AnimalBody.h"
#include "battle/BattleRun.h"
#include "battle/CToolsBattle.h"
#include "core/ColorMess.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "core/OverlayDrawing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "localisation/Language.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {
// Seconds between two counts of both sides.
constexpr float kWatchInterval = 0.2f;
// Game seconds without anyone hurt after which the sudden death begins, and the share of
// its full life every animal then loses at each count (a full animal falls in 20 s).
constexpr float kQuietSeconds = 45;
constexpr float kSuddenDeathShare = 0.01f;

// The life of every living unit on the field.
int LivingLife() {
    int life = 0;
    for (const AnimalBody* unit : BattleRun::current().aliveAnimals)
        if (unit && unit->isAlive()) life += unit->currentpartlife;
    return life;
}
}  // namespace

void BattlePlacer::Start() {
    AnimalPlacer::Start();
    StartCoroutine(DoFightCountDown());
}

void BattlePlacer::PlaceArmies() {
    ClearDeployedAnimals();
    SpawnPlayerArmy();
    SpawnEnemyArmy();
}

void BattlePlacer::StartFight() {
    AnimalPlacer::StartFight();
    AddAIControllers();
    OnFightStarted();
    StartCoroutine(ShowBattlePanel());
}

int BattlePlacer::GetPrize(bool) {
    return 0;
}

void BattlePlacer::OnFightStarted() {}

void BattlePlacer::OnBattleWon() {}

void BattlePlacer::AddAIControllers() {
    BattleAI& ai = *run().battleAI;
    // A copy: giving a unit its AI must not disturb the walk over the list.
    const std::vector<AnimalBody*> units = BattleRun::current().aliveAnimals;
    for (AnimalBody* unit : units)
        if (unit) ai.GiveBattleAI(*unit);
}

// The count-down, then the watch over both sides. The result depends only on whether an
// enemy is alive when a side is found gone: both sides falling between two counts is a
// victory, even with waves left.
engine::Routine BattlePlacer::DoFightCountDown() {
    co_await engine::WaitForSeconds{0.2f};
    StartFight();
    bool enemyFinished = false;
    co_await engine::WaitForSeconds{kWatchInterval};
    // A fight in which nobody can hurt anybody (or nobody tries) must still end: once the
    // life on the field has not changed for a while, every animal withers until a side falls.
    int lastLife = LivingLife();
    float quietSince = engine::Time::time();
    bool suddenDeath = false;
    while (true) {
        if (const int life = LivingLife(); life != lastLife || waveSpawning) {
            lastLife = life;
            quietSince = engine::Time::time();
        } else if (!suddenDeath && engine::Time::time() - quietSince >= kQuietSeconds) {
            suddenDeath = true;
            AddMessColor(Language::suddenDeath(), engine::Color::red());
        }
        if (suddenDeath) Wither();
        const int allies = CountLivingUnits(factionType::ally);
        if (!waveSpawning && CountLivingUnits(factionType::enemy) <= 0) {
            if (Ondata::NextWave())
                StartCoroutine(SpawnNextWave());
            else
                enemyFinished = true;
        }
        if (allies <= 0 || enemyFinished) break;
        co_await engine::WaitForSeconds{kWatchInterval};
    }
    const bool won = PlayerWon();
    co_await engine::WaitForSeconds{1.0f};
    co_await FinishBattle(won);
}

void BattlePlacer::Wither() {
    // A copy: an animal that falls may change the list.
    const std::vector<AnimalBody*> units = BattleRun::current().aliveAnimals;
    for (AnimalBody* unit : units)
        if (unit && unit->isAlive())
            unit->Wither(std::max(
                1, static_cast<int>(kSuddenDeathShare * static_cast<float>(unit->partlife))));
}

engine::Routine BattlePlacer::FinishBattle(bool won) {
    // The result is watched at normal speed, without a slow motion running on.
    ContextServices::Get().ResetBattleSpeed();
    ContextServices::Get().SetTime();
    const int prize = GetPrize(won) * kSPPerPrizePoint;
    if (won) OnBattleWon();
    OnBattleOver();
    MoneyIconCounter::AddSPMoneyCount(prize);
    if (prize > 0) AddMessColor(Language::youGained() + " " + std::to_string(prize) + " SP");
    std::vector<std::string> changed;
    changed.emplace_back("param_gamesPlayeds");
    changed.emplace_back("param_CampaignProgresses");
    co_await PersistenData::SaveRoutine(true, std::move(changed));
    co_await CToolsBattle::Endbattle(
        won ? CToolsBattle::BattleResultType::won : CToolsBattle::BattleResultType::lost, prize);
    run().gameEnded = true;
}

// Clears the fallen away, then brings in the wave GameModeManager::match().currentWave.
engine::Routine BattlePlacer::SpawnNextWave() {
    if (waveSpawning) co_return;
    waveSpawning = true;
    co_await engine::WaitForSeconds{1.0f};

    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForSeconds{1.0f};
    std::vector<AnimalBody*> fallen;
    for (AnimalBody* unit : BattleRun::current().aliveAnimals)
        if (unit && !unit->isAlive()) fallen.push_back(unit);
    for (auto it = fallen.rbegin(); it != fallen.rend(); ++it) engine::Destroy((*it)->gameObject());
    co_await engine::WaitForSeconds{1.0f};

    co_await engine::WaitForSeconds{1.5f};
    SpawnEnemyArmy();
    ArmyLifeUI::ShowArmyLifeUI();
    co_await engine::WaitForSeconds{1.0f};
    AddAIControllers();
    waveSpawning = false;
}

void BattlePlacer::OnGUI() {
    if (ContextState::current().isPaused || !ContextState::guiEnabled() ||
        BattleRun::current().fightStarted)
        return;
    ContextState::current().labelGuiStyle.fontSize = 40;
    const engine::Rect rect(static_cast<float>(engine::Screen::width() / 2) - 150,
                            0.5f * static_cast<float>(engine::Screen::height()), 300, 30);
    DrawGUI(rect, Language::GetFightCountDownText(FightCountDownTime),
            ContextState::current().labelGuiStyle, 1);
}

}  // namespace zarnoth
