/*
 * Sets up the armies of a battle scene and computes where their units stand. Start makes the
 * battle camera first and then calls PlaceArmies. SpawnPlayerArmy and SpawnEnemyArmy turn stored
 * entries into units, using offsets relative to two spawn points that swap when the match is
 * inverted. Player units go through DeployAnimal, which records each one in the current BattleRun;
 * that record, set against the owned counts, limits how many more can be deployed, so it has to be
 * cleared before the same army is placed again.
 */
#include "army/AnimalPlacer.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "army/ArmyLifeUI.h"
#include "army/BattlePanel.h"
#include "army/BattlefieldManager.h"
#include "army/DeployedAnimalLookup.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/BattleGround.h"
#include "battle/BattleRun.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusedName.h"
#include "catalogue/SpeciesData.h"
#include "core/CToolsUi.h"
#include "core/ContextServices.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/ui/RectTransform.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"
#include "render/QualityManager.h"

namespace zarnoth {

namespace {

// The limits as floats for the formation arithmetic; the circle's radius and the random places use
// the integer originals. The placing area runs from -X to X and from -Y to Y.
constexpr float X = static_cast<float>(AnimalPlacer::placeLimitsX);
constexpr float Y = static_cast<float>(AnimalPlacer::placeLimitsY);

// The name of a stored species id: the species' own name, or the number for an id that
// names no species.
std::string SpeciesIdName(int id) {
    // An id outside the named range is printed as its number, so a bad stored entry can still be
    // recognised in the log.
    if (id >= -1 && id < animalNameCount)
        return std::string(AnimalNameId(static_cast<animalName>(id)));
    return std::to_string(id);
}

// The offset within a row of the two- and three-row formations: even distances from the
// row's middle go to one side, odd ones to the other.
float RowOffset(int d) {
    // In C++ the remainder of a negative odd number is -1, not 1, so comparing with 0 sorts
    // negative distances correctly too. The distances -4, -3, -2, -1 give the offsets 3, -4, 1,
    // -2, all different.
    const int dPrime = (-d) % 2 == 0 ? -d : d;
    return static_cast<float>(dPrime) - 1.0f;
}

}  // namespace

ArmyRun& AnimalPlacer::run() {
    return SessionPart<ArmyRun>();
}

// --- frames ------------------------------------------------------------------------

BattlefieldManager* AnimalPlacer::battlefield() {
    // Looked up again on each call until a manager is found, then kept.
    if (!battlefield_) battlefield_ = GetComponent<BattlefieldManager>();
    return battlefield_.get();
}

engine::Transform* AnimalPlacer::GetTransform() {
    return transform();
}

// Null when there is no battlefield manager. This and GetEnemySpawnPoint read the same flag with
// opposite outcomes, so the two armies get opposite ends; change both together.
engine::Transform* AnimalPlacer::GetPlayerSpawnPoint() {
    BattlefieldManager* field = battlefield();
    if (!field) return nullptr;
    return GameModeManager::match().playerSpawnPos == InvertType::inverted ? field->armyPos2.get()
                                                                           : field->armyPos1.get();
}

engine::Transform* AnimalPlacer::GetEnemySpawnPoint() {
    BattlefieldManager* field = battlefield();
    if (!field) return nullptr;
    return GameModeManager::match().playerSpawnPos == InvertType::inverted ? field->armyPos1.get()
                                                                           : field->armyPos2.get();
}

// --- start of the scene ------------------------------------------------------------

void AnimalPlacer::Start() {
    ArmyRun& battle = run();
    battle.gameEnded = false;
    battle.gameStarted = false;
    ContextServices::Get().FadeScreenByColor(engine::Color::clear());

    // The battle camera, somewhere over the placing area. Making it resets the scene's
    // unit lists, so the armies come after it.
    const engine::Vector3 start =
        GetTransform()->position() + engine::Vector3(0, 5, 0) +
        engine::Vector3(0, 0,
                        static_cast<float>(engine::Random::Range(-placeLimitsY, placeLimitsY))) +
        engine::Vector3(static_cast<float>(engine::Random::Range(-placeLimitsX, placeLimitsX)), 0,
                        0);
    const engine::Template* gameCamera = ContextServices::Get().gameCamera();
    engine::GameObject* camera = nullptr;
    if (gameCamera) {
        // Registered before the camera is instantiated, so code that runs while it is being made
        // can already reach this placer through BattleState.
        BattleState::Provide(this);
        camera = engine::Instantiate(*gameCamera, start, engine::Quaternion::identity());
    } else {
        // No camera template in this scene's content: a plain camera, and the reset a
        // battle camera would do.
        camera = engine::GameObject::Create("GameCamera");
        camera->transform()->SetPosition(start);
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<engine::PostProcessLayer>();
        QualityManager::SetsavedGraphicSetting();
    }

    PlaceArmies();

    engine::Transform* player = GetPlayerSpawnPoint();
    engine::Transform* enemy = GetEnemySpawnPoint();
    // With either spawn point absent the camera stays at its random start. Otherwise it stands 8
    // behind and 8 to the right of the player's spawn, 5 up, looking just above the enemy's.
    if (camera && player && enemy) {
        camera->transform()->SetPosition(player->position() - player->forward() * 8.0f +
                                         player->right() * 8.0f + engine::Vector3(0, 5, 0));
        camera->transform()->LookAt(enemy->position() + engine::Vector3(0, 1, 0));
    }
}

void AnimalPlacer::OnDestroy() {
    // Withdraws only its own registration; if another placer has taken over in the meantime, that
    // one stays.
    if (BattleState::current() == this) BattleState::Provide(nullptr);
}

// This body places nothing and only logs, so a scene that runs it starts without armies.
void AnimalPlacer::PlaceArmies() {
    engine::Log::Warning("Shouldent go here");
}

void AnimalPlacer::StartFight() {
    ArmyLifeUI::CheckGameIsEnd();
    BattleRun::current().fightStarted = true;
}

// --- formations --------------------------------------------------------------------

ArmyPlaceType AnimalPlacer::FormationOf(const std::vector<engine::Vector3>& positions) {
    // Recognises a formation by computing every place again and comparing index by index, so the
    // same places in another order do not match. Height is ignored. The first type in enum order
    // that fits wins: a single unit at the origin fits both standard and row.
    const int n = static_cast<int>(positions.size());
    // Without this, an empty list would match the first formation tried, since there is no unit to
    // contradict it.
    if (n == 0) return ArmyPlaceType::custom;
    for (int type = static_cast<int>(ArmyPlaceType::custom) + 1; type < armyPlaceTypeCount;
         ++type) {
        bool stands = true;
        for (int i = 0; i < n && stands; ++i) {
            const engine::Vector3 place =
                GetFormationPosition(static_cast<ArmyPlaceType>(type), i, n);
            const engine::Vector3 at = positions[static_cast<std::size_t>(i)];
            // The tolerance absorbs rounding in the positions.
            stands = std::fabs(at.x - place.x) < 0.01f && std::fabs(at.z - place.z) < 0.01f;
        }
        if (stands) return static_cast<ArmyPlaceType>(type);
    }
    return ArmyPlaceType::custom;
}

// Returns a place on the ground plane relative to a spawn point, with positive z towards the
// front. `count` is the size of the whole army and `index` runs from 0 to count - 1; the standard,
// spear and row places all depend on both.
engine::Vector3 AnimalPlacer::GetFormationPosition(ArmyPlaceType type, int index, int count) {
    const int k = index;
    const int n = count;
    float x = 0;
    float z = 0;
    switch (type) {
        case ArmyPlaceType::standard: {
            // Triangle: row r holds r units; row r stands r·Y/√n behind the front line.
            int r = 1;
            while (k >= r * (r + 1) / 2) ++r;
            // The place within the row, counted from 0. For index 4 the loop stops at row 3, since
            // rows 1 and 2 hold 3 units, and s is 1: the middle of three, at x = 0.
            const int s = k - r * (r - 1) / 2;
            x = X - 2 * X * static_cast<float>(s + 1) / static_cast<float>(r + 1);
            z = Y - static_cast<float>(r) * Y / std::sqrt(static_cast<float>(n));
            break;
        }
        case ArmyPlaceType::circle: {
            // Whole degrees: 7 units stand 51 apart, leaving 54 between the last and the first.
            // The test avoids dividing by zero for an empty army.
            const int step = n > 0 ? 360 / n : 0;
            const float theta = static_cast<float>(k * step) * 0.017453292f;
            // Integer division makes the radius grow in steps: up to 29 units it is a third of the
            // limit, and every further 30 add half the limit.
            const int radius = (placeLimitsY / 2) * (n / 30) + (placeLimitsY / 3);
            x = static_cast<float>(radius) * std::sin(theta);
            z = static_cast<float>(radius) * std::cos(theta);
            break;
        }
        case ArmyPlaceType::spear:
            // The unit at index n / 2 is the tip and the others fall back on both sides. With 4
            // units, z is -0.9Y, 0, 0.9Y and 0, while x runs from 0.6X to -0.6X.
            x = X - 2 * X * static_cast<float>(k + 1) / static_cast<float>(n + 1);
            z = 0.9f * Y -
                1.8f * Y * static_cast<float>(std::abs(k - n / 2)) / (0.5f * static_cast<float>(n));
            break;
        case ArmyPlaceType::row:
            // Dividing by n + 1 keeps the ends off the border: three units stand at 0.5X, 0 and
            // -0.5X.
            x = X - 2 * X * static_cast<float>(k + 1) / static_cast<float>(n + 1);
            z = 0;
            break;
        case ArmyPlaceType::rows_2: {
            // The first half, rounded down, forms the rear row at z = -0.2Y and the rest the front
            // row at 0.4Y. Within a row d counts up towards 0, and the odd unit left over gets d =
            // 0.
            const int h = static_cast<int>(0.5f * static_cast<float>(n));
            int r = 1;
            int d = k - h;
            if (k >= h) {
                r = 2;
                d = k - 2 * h;
            }
            x = RowOffset(d);
            z = -0.8f * Y + 0.5f * static_cast<float>(r) * 1.2f * Y;
            break;
        }
        case ArmyPlaceType::rows_3: {
            // The rows stand at z = -0.4Y, 0 and 0.4Y. The last test overrides the one before it,
            // and units left over by the division join the third row: 8 units split into 2, 2 and
            // 4.
            const int t = n / 3;
            int r = 1;
            int d = k - t;
            if (k >= t) {
                r = 2;
                d = k - 2 * t;
            }
            if (k >= 2 * t) {
                r = 3;
                d = k - 3 * t;
            }
            x = RowOffset(d);
            z = -0.8f * Y + (static_cast<float>(r) / 3.0f) * 1.2f * Y;
            break;
        }
        default:
            // Types without a case of their own get a new random place on every call, so a caller
            // that needs the place twice must keep it.
            x = static_cast<float>(engine::Random::Range(-placeLimitsX, placeLimitsX));
            z = static_cast<float>(engine::Random::Range(-placeLimitsY, placeLimitsY));
            break;
    }
    return {x, 0, z};
}

// --- the player's army -------------------------------------------------------------

int AnimalPlacer::GetAvailableCount(int bodyID, int headID) {
    // What is left to deploy: the owned count less the units already recorded in this battle. An
    // animal that is not owned is logged along with the saved army and counts as 0, which makes
    // DeployAnimal refuse it.
    const AnimalInfoData* owned = DeployedAnimalLookup::FindOwnedAnimal(bodyID, headID);
    if (!owned) {
        std::string text = "ERROR (animal not owned) array: ";
        if (PersistenData::records().settings) {
            for (const DeployedUnit& unit : PersistenData::records().settings->deployedArmy)
                text += SpeciesIdName(unit.body()) + "." + SpeciesIdName(unit.head()) + " - ";
        }
        engine::Log::Error(text);
        return 0;
    }
    int deployed = 0;
    // Both ids must match, so the same two species with body and head swapped count as a different
    // animal.
    for (const DeployedAnimalInfo& info : BattleRun::current().deployedAnimals)
        if (info._bodyID == bodyID && info._headID == headID) ++deployed;
    return owned->_count - deployed;
}

// Makes one allied unit and records it, or returns null when none is left or none could be made.
// The unit is not moved here: `resetPosition` is only stored, and the caller sets the actual
// place.
AnimalBody* AnimalPlacer::DeployAnimal(int bodyID, int headID, engine::Vector3 resetPosition) {
    if (GetAvailableCount(bodyID, headID) <= 0) {
        engine::Log::Warning(
            "All " + GetNewName(static_cast<animalName>(bodyID), static_cast<animalName>(headID)) +
            " animals have already been deployed!");
        return nullptr;
    }
    engine::GameObject* go = SpeciesUnits::MegerAnimal(bodyID, headID);
    AnimalBody* unit = go ? go->GetComponent<AnimalBody>() : nullptr;
    if (!unit) return nullptr;
    // Recorded only after the unit exists, so a failed attempt does not use up one of the owned
    // animals.
    BattleRun::current().deployedAnimals.emplace_back(engine::Ref<AnimalBody>(unit), bodyID, headID,
                                                      resetPosition);
    unit->Setfaction(factionType::ally);
    return unit;
}

void AnimalPlacer::ClearDeployedAnimals() {
    // A unit may already be gone, leaving its reference empty, but its entry still counts as
    // deployed until the list is cleared.
    for (DeployedAnimalInfo& info : BattleRun::current().deployedAnimals)
        if (AnimalBody* unit = info._deployedAnimal.get()) engine::Destroy(unit->gameObject());
    BattleRun::current().deployedAnimals.clear();
}

std::vector<AnimalBody*> AnimalPlacer::SpawnPlayerArmy() {
    if (!PersistenData::records().settings) return {};
    const std::vector<DeployedUnit>& matchArmy = GameModeManager::match().army;
    std::vector<DeployedUnit>& army = PersistenData::records().settings->deployedArmy;
    // A match army takes precedence over the saved one. This is a copy, so clearing the stored
    // army after a failure does not change the list being walked.
    const std::vector<DeployedUnit> saved = matchArmy.empty() ? army : matchArmy;
    // Slots match the army's indices; an entry that was not placed stays null, so callers must
    // test each one.
    std::vector<AnimalBody*> result(saved.size(), nullptr);
    engine::Transform* spawn = GetPlayerSpawnPoint();
    for (std::size_t i = 0; i < saved.size(); ++i) {
        try {
            const engine::Vector3 p = saved[i].position();
            AnimalBody* unit = DeployAnimal(saved[i].body(), saved[i].head(), p);
            if (!unit) throw std::runtime_error("no unit was made for this entry");
            if (!spawn) throw std::runtime_error("the map has no spawn point for the army");
            // Stored positions are relative to the spawn point, so they are turned into world
            // space before being fitted to the ground. The footprint comes from the finished unit.
            unit->transform()->SetPositionAndRotation(
                BattleGround::current().Place(spawn->TransformPoint(p), GroundFootprint(*unit)),
                spawn->rotation());
            result[i] = unit;
        } catch (const std::exception& error) {
            engine::Log::Error(
                "An error has occurred, removing placed units... (index = " + std::to_string(i) +
                ") armyLen = " + std::to_string(saved.size()) + "\n" + error.what());
            // Only a failing saved army is cleared; a match army leaves the player's settings
            // alone. The loop stops here, so the later entries stay null.
            if (matchArmy.empty()) army.clear();
            break;
        }
    }
    return result;
}

// --- the enemy army ----------------------------------------------------------------

engine::Vector3 AnimalPlacer::GetEnemyUnitPosition(int index) {
    // Gives the origin when the spawn point is absent or the current wave is out of range.
    engine::Transform* spawn = GetEnemySpawnPoint();
    const int wave = GameModeManager::match().currentWave;
    if (!spawn || wave < 0 || wave >= static_cast<int>(GameModeManager::match().waves.size()))
        return {};
    const Ondata& w = GameModeManager::match().waves[static_cast<std::size_t>(wave)];
    // The count is the whole wave, so an enemy that cannot be made leaves a gap instead of
    // shifting the others.
    const engine::Vector3 p =
        GetFormationPosition(w.enemyDeployment, index, static_cast<int>(w.enemyAnimals.size()));
    // Only the frame's axes: the spawn point's scale does not spread the enemy.
    return spawn->position() + spawn->right() * p.x + spawn->forward() * p.z;
}

std::vector<AnimalBody*> AnimalPlacer::SpawnEnemyArmy() {
    const int wave = GameModeManager::match().currentWave;
    if (wave < 0 || wave >= static_cast<int>(GameModeManager::match().waves.size())) {
        engine::Log::Error("No enemy wave " + std::to_string(wave) + " in this match (" +
                           std::to_string(GameModeManager::match().waves.size()) + " waves)");
        return {};
    }
    const Ondata& w = GameModeManager::match().waves[static_cast<std::size_t>(wave)];
    engine::Transform* spawn = GetEnemySpawnPoint();
    const engine::Quaternion rotation = spawn ? spawn->rotation() : engine::Quaternion::identity();
    // Slots follow the wave's order, with null for each enemy that could not be made.
    std::vector<AnimalBody*> result(w.enemyAnimals.size(), nullptr);
    for (std::size_t i = 0; i < w.enemyAnimals.size(); ++i) {
        const Animal& animal = w.enemyAnimals[i];
        const AnimalStruct* bodyRow = SpeciesUnits::GetAnimalStructByIndex(animal.bodyID);
        const AnimalStruct* headRow = SpeciesUnits::GetAnimalStructByIndex(animal.headID);
        // Everything the catalogue must supply is checked before anything is instantiated, so a
        // skipped enemy leaves no loose body or head in the scene.
        if (!bodyRow || !headRow || !bodyRow->body || !headRow->head) {
            engine::Log::Error("Enemy " + std::to_string(i) + " of wave " + std::to_string(wave) +
                               ": no species " + std::to_string(animal.bodyID) + " or " +
                               std::to_string(animal.headID) + " in the catalogue");
            continue;
        }
        // Asked for once and used again below, because a random formation would give a different
        // place on a second call.
        const engine::Vector3 position = GetEnemyUnitPosition(static_cast<int>(i));
        engine::GameObject* bodyObject = engine::Instantiate(*bodyRow->body, position, rotation);
        engine::GameObject* headObject = engine::Instantiate(*headRow->head);
        auto* unit = bodyObject ? bodyObject->GetComponent<AnimalBody>() : nullptr;
        auto* head = headObject ? headObject->GetComponent<AnimalHead>() : nullptr;
        if (!unit) continue;
        // A unit whose head object has no AnimalHead still joins the army, without being merged.
        if (head) unit->Meger(*head);
        // Fitted to the ground only after the head is merged, so the footprint is taken from the
        // finished unit.
        unit->transform()->SetPosition(
            BattleGround::current().Place(position, GroundFootprint(*unit)));
        unit->Setfaction(factionType::enemy);
        result[i] = unit;
    }
    return result;
}

int AnimalPlacer::CountLivingUnits(factionType faction) {
    int count = 0;
    // The list can hold empty entries and units with no life left, so both are tested here.
    for (const AnimalBody* unit : BattleRun::current().aliveAnimals)
        if (unit && unit->faction == faction && unit->currentpartlife > 0) ++count;
    return count;
}

// --- the battle panel --------------------------------------------------------------

engine::Routine AnimalPlacer::ShowBattlePanel() {
    if (engine::GameObject* panel = context_ui::Child(battlePanelPaths::panel))
        panel->SetActive(true);
    if (engine::GameObject* end = context_ui::Child(battlePanelPaths::endBattlePanel))
        end->SetActive(false);
    engine::GameObject* lifes = context_ui::Child(battlePanelPaths::lifes);
    if (lifes) lifes->SetActive(true);
    ArmyLifeUI::ShowArmyLifeUI();

    // The routine waits across frames, and the panel may be destroyed in between, so it is held by
    // reference and tested before each use.
    engine::Ref<engine::RectTransform> rect =
        lifes ? lifes->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Vector2 from(0, 20);
    const engine::Vector2 to(0, -20);
    float elapsed = 0;
    // Slides the life display from 20 to -20 over a quarter of a second; after 0.125 seconds it is
    // at 0.
    while (elapsed < 0.25f) {
        if (rect) rect->SetAnchoredPosition(engine::Vector2::Lerp(from, to, elapsed / 0.25f));
        elapsed += engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    // The loop leaves once the time is up without drawing the end position, so it is set here
    // exactly.
    if (rect) rect->SetAnchoredPosition(to);
}

}  // namespace zarnoth
