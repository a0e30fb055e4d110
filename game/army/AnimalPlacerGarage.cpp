/*
 * Turns the saved army into live units standing in the garage rectangle, and turns the standing
 * units back into a saved army. Start publishes the frame and limits in the session's GarageState,
 * which the static methods read, and LoadRoutine then loads the records before anything is placed.
 * Positions are kept local to the frame in the records and in _resetPosition, and pass through
 * ToWorld when a unit is moved. The deployed list of BattleRun ties the steps together: placing
 * fills it, and removing, resetting, saving and FixedUpdate work on its entries.
 */
#include "army/AnimalPlacerGarage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/AnimalBody.h"
#include "battle/AnimalBodyBehaviour.h"
#include "battle/BattleRun.h"
#include "catalogue/FusedName.h"
#include "core/ColorMess.h"
#include "core/ContentPaths.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "core/MenuSceneControls.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// The frame comes from the session state rather than from an instance, so the static methods can
// use it; it is null until a garage has started.
engine::Transform* GarageFrame() {
    return AnimalPlacerGarage::garage()._transform.get();
}

// Without a frame the local point is taken as a world point. SaveGarageArmy makes the same choice
// in the other direction, so both conversions still agree.
engine::Vector3 ToWorld(engine::Vector3 local) {
    engine::Transform* frame = GarageFrame();
    return frame ? frame->TransformPoint(local) : local;
}

engine::Quaternion FrameRotation() {
    engine::Transform* frame = GarageFrame();
    return frame ? frame->rotation() : engine::Quaternion::identity();
}

std::filesystem::path FirstArmyLayoutFile() {
    return ContentDir() / "ui" / "first-army.json";
}

// The menus say the player is editing the army; no menus, no editing.
bool ArmyBeingEdited() {
    // With no menu the answer is false, so the units go on wandering.
    const MenuSceneControls* menu = MenuSceneControls::current();
    return menu && menu->MenuEditingArmy();
}

}  // namespace

GarageState& AnimalPlacerGarage::garage() {
    return SessionPart<GarageState>();
}

engine::Transform* AnimalPlacerGarage::GetTransform() {
    return placingPosRef ? placingPosRef.get() : transform();
}

void AnimalPlacerGarage::Start() {
    GarageState& g = garage();
    g.instance = this;
    // Empties the list only; the units its entries point to are not destroyed here, as
    // ClearDeployedAnimals would do.
    BattleRun::current().deployedAnimals.clear();
    if (!loadingArmy) StartCoroutine(LoadRoutine());
    g._transform = GetTransform();
    g._placeLimitsX = AnimalPlacer::placeLimitsX;
    g._placeLimitsY = AnimalPlacer::placeLimitsY;
}

engine::Routine AnimalPlacerGarage::LoadRoutine() {
    loadingArmy = true;
    ContextServices::Get().StartLoading({});
    // Both colours are black, and the fade to clear is asked for only once the records are loaded.
    co_await ContextServices::Get().FadeScreen(engine::Color::black(), engine::Color::black());
    ContextServices::Get().LoadingFinish();
    if (engine::GameObject* canvas = ContextState::canvas())
        if (engine::Transform* login = canvas->transform()->Find("SteamLogin"))
            engine::Destroy(login->gameObject());
    // Has to finish before PlaceArmies, which decides by the owned animals and reads the saved
    // army from the settings.
    co_await PersistenData::LoadAllRoutine();
    ContextServices::Get().FadeScreenByColor(engine::Color::clear());
    PlaceArmies();
    loadingArmy = false;
}

void AnimalPlacerGarage::PlaceArmies() {
    // Must come first: deployed copies count against the owned ones. If the old entries stayed,
    // DeployAnimal could run out of copies, and PlaceSavedArmy would then empty the saved army.
    ClearDeployedAnimals();
    PlaceSavedArmy();
}

void AnimalPlacerGarage::PlaceSavedArmy() {
    // The panel's routine calls this method again after the choice, so a player who still owns
    // nothing gets the panel once more.
    if (PersistenData::records().myAnimals.empty()) {
        StartCoroutine(DoShowSelectFirstArmyMenu());
        return;
    }
    if (!PersistenData::records().settings) return;
    // A reference, so the clear below empties the army in the loaded records themselves.
    std::vector<DeployedUnit>& army = PersistenData::records().settings->deployedArmy;
    for (const DeployedUnit& unit : army) {
        const engine::Vector3 p = unit.position();
        AnimalBody* placed = DeployGarageAnimal(unit.body(), unit.head(), p);
        // One unit that cannot be placed gives up the whole saved army, while the units placed
        // before it stay. The names are gathered before the clear because they are read from the
        // same list, and the return is needed because clearing ends the validity of the loop's
        // iterators.
        if (!placed) {
            std::string names = "Animals:";
            for (const DeployedUnit& u : army)
                names += "\n" + GetNewName(static_cast<animalName>(u.body()),
                                           static_cast<animalName>(u.head()));
            engine::Log::Error(names);
            army.clear();
            return;
        }
        // DeployGarageAnimal left the unit at the frame's origin with the frame's rotation; only
        // the position still has to change.
        placed->transform()->SetPosition(ToWorld(p));
    }
}

AnimalBody* AnimalPlacerGarage::DeployGarageAnimal(int bodyID, int headID,
                                                   engine::Vector3 resetPosition) {
    AnimalBody* unit = DeployAnimal(bodyID, headID, resetPosition);
    if (!unit) return nullptr;
    engine::Transform* frame = GarageFrame();
    unit->transform()->SetPositionAndRotation(frame ? frame->position() : engine::Vector3(),
                                              FrameRotation());
    return unit;
}

bool AnimalPlacerGarage::RemoveGarageUnit(AnimalBody* unit) {
    auto& deployed = BattleRun::current().deployedAnimals;
    // The test for a null unit matters: an entry whose unit is already gone also yields null and
    // would otherwise match a null argument.
    const auto it = std::find_if(
        deployed.begin(), deployed.end(),
        [unit](const DeployedAnimalInfo& d) { return unit && d._deployedAnimal.get() == unit; });
    if (it == deployed.end()) return false;
    engine::Destroy(unit->gameObject());
    // Dropping the entry also makes the copy available again, since GetAvailableCount subtracts
    // the deployed ones.
    deployed.erase(it);
    return true;
}

void AnimalPlacerGarage::ResetGarageUnits() {
    for (DeployedAnimalInfo& info : BattleRun::current().deployedAnimals) {
        AnimalBody* unit = info._deployedAnimal.get();
        if (!unit) continue;
        // Movement is stopped before the unit is put back, so that an unfinished walk does not
        // carry it off its spot again.
        AnimalBodyBehaviour::Of(*unit).StopMoving(false);
        unit->transform()->SetPositionAndRotation(ToWorld(info._resetPosition), FrameRotation());
    }
}

void AnimalPlacerGarage::SaveGarageArmy() {
    // Three parallel lists: index i in each describes the same unit, so they must be filled
    // together.
    std::vector<std::int32_t> bodies, heads;
    std::vector<engine::Vector3> positions;
    engine::Transform* frame = GarageFrame();
    for (DeployedAnimalInfo& info : BattleRun::current().deployedAnimals) {
        AnimalBody* unit = info._deployedAnimal.get();
        // An entry whose unit is gone is still saved, at its last saved spot.
        const engine::Vector3 world =
            unit ? unit->transform()->position() : ToWorld(info._resetPosition);
        const engine::Vector3 local = frame ? frame->InverseTransformPoint(world) : world;
        // The saved spot moves along with the save, so a later ResetGarageUnits returns the units
        // to this formation and not to the one before.
        info._resetPosition = local;
        bodies.push_back(info._bodyID);
        heads.push_back(info._headID);
        positions.push_back(local);
    }
    if (PersistenData::records().settings)
        PersistenData::records().settings->SaveDeployedUnitData(bodies, heads, positions);
    AddMessColor(Language::formationUpdated());
}

engine::Vector3 AnimalPlacerGarage::GetRandomPosInLimit() {
    const GarageState& g = garage();
    // Drawn in the frame's own axes, with x between -12 and 12 and z between -10 and 10 under the
    // limits Start sets, then converted, so the point also fits a turned or shifted garage.
    const float a = static_cast<float>(engine::Random::Range(-g._placeLimitsX, g._placeLimitsX));
    const float b = static_cast<float>(engine::Random::Range(-g._placeLimitsY, g._placeLimitsY));
    return ToWorld({a, 0, b});
}

engine::Vector3 AnimalPlacerGarage::CaculateDeployedAnimalPos(engine::Vector3 worldPoint) {
    engine::Transform* frame = GarageFrame();
    // The clamp works in local space because the rectangle follows the frame's axes. With limits
    // 12 and 10, local (15, 2, -11) becomes (12, 2, -10).
    engine::Vector3 local = frame ? frame->InverseTransformPoint(worldPoint) : worldPoint;
    const GarageState& g = garage();
    local.x = std::clamp(local.x, static_cast<float>(-g._placeLimitsX),
                         static_cast<float>(g._placeLimitsX));
    local.z = std::clamp(local.z, static_cast<float>(-g._placeLimitsY),
                         static_cast<float>(g._placeLimitsY));
    return ToWorld(local);
}

void AnimalPlacerGarage::BuildFirstArmy() {
    std::vector<std::int32_t> bodies, heads;
    std::vector<engine::Vector3> positions;
    const auto& owned = PersistenData::records().myAnimals;
    const GarageState& g = garage();
    // The limit of eight counts pairs, not units: two pairs with 3 and 1 copies give four units,
    // and a pair with a count of 0 adds none.
    for (std::size_t i = 0; i < owned.size() && i < 8; ++i) {
        for (int copy = 0; copy < owned[i]._count; ++copy) {
            bodies.push_back(owned[i]._animal.bodyID);
            heads.push_back(owned[i]._animal.headID);
            // Stays local, without ToWorld, because that is how the saved army keeps its
            // positions.
            positions.emplace_back(
                static_cast<float>(engine::Random::Range(-g._placeLimitsX, g._placeLimitsX)), 0.0f,
                static_cast<float>(engine::Random::Range(-g._placeLimitsY, g._placeLimitsY)));
        }
    }
    if (PersistenData::records().settings)
        PersistenData::records().settings->SaveDeployedUnitData(bodies, heads, positions);
}

engine::Routine AnimalPlacerGarage::DoShowSelectFirstArmyMenu() {
    engine::GameObject* canvas = ContextState::canvas();
    if (!canvas) {
        engine::Log::Error("No UI canvas for the first-army panel");
        co_return;
    }
    engine::UiLayoutResult ui =
        engine::UiLayout::LoadFile(FirstArmyLayoutFile(), canvas->transform());
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        co_return;
    }
    engine::Ref<engine::GameObject> panel(ui.root);
    // Puts the panel just below the canvas's last child: with five children it goes to index 3 of
    // 0 to 4. The max keeps the index from turning negative when there is a single child.
    ui.root->transform()->SetSiblingIndex(std::max(0, canvas->transform()->childCount() - 2));
    engine::Ref<engine::Transform> shownWindow(
        ui.root->transform()->childCount() > 0 ? ui.root->transform()->GetChild(0) : nullptr);
    if (MenuSceneControls* menu = MenuSceneControls::current(); menu && shownWindow)
        menu->StartSlide(shownWindow->gameObject()->GetComponent<engine::RectTransform>(),
                         {0, -320}, {0, 0}, 0.25f);
    // A choice destroys the panel during the frame's input: the panel is waited out to the
    // end of that frame, so the army is built at the first fixed step of the next one.
    while (panel.untilFreed()) {
        engine::Transform* window = shownWindow.untilFreed();
        // Children 1 to 4 are the choices, so at least five children must exist before they are
        // read by index.
        if (window && window->childCount() >= 5)
            if (engine::EventSystem* events = engine::EventSystem::current()) {
                engine::GameObject* focused = events->currentSelectedGameObject();
                bool onChoice = false;
                for (int i = 1; i <= 4; ++i)
                    onChoice = onChoice || focused == window->GetChild(i)->gameObject();
                // When the selection is on none of the choices it goes back to the first one, so a
                // choice stays selected while the panel is open.
                if (!onChoice) events->SetSelectedGameObject(window->GetChild(1)->gameObject());
            }
        co_await engine::WaitForFixedUpdate{};
    }
    // The order counts: the army is built from the animals owned by now, then saved, and only then
    // placed from the settings.
    BuildFirstArmy();
    std::vector<std::string> texts;
    texts.emplace_back("param_animalList");
    co_await PersistenData::SaveRoutine(true, std::move(texts));
    PlaceSavedArmy();
    engine::Log::Info(std::string("New army assigned!"));
}

void AnimalPlacerGarage::FixedUpdate() {
    const float now = engine::Time::time();
    // Runs about every 0.15 seconds of game time, during editing too, and pulls any unit that has
    // left the rectangle back to its edge.
    if (now > delyTime) {
        delyTime = now + 0.15f;
        for (DeployedAnimalInfo& info : BattleRun::current().deployedAnimals)
            if (AnimalBody* unit = info._deployedAnimal.get())
                unit->transform()->SetPosition(
                    CaculateDeployedAnimalPos(unit->transform()->position()));
    }
    // While the army is edited the due time stays as it is, so a pass that fell due meanwhile runs
    // at the first fixed step after editing ends.
    if (now > nextWanderTime && !ArmyBeingEdited()) {
        nextWanderTime = now + static_cast<float>(engine::Random::Range(2, 5));
        for (DeployedAnimalInfo& info : BattleRun::current().deployedAnimals) {
            AnimalBody* unit = info._deployedAnimal.get();
            // Each unit draws for itself, and roughly one in three sets off; the others keep doing
            // what they were doing.
            if (engine::Random::Range(0, 100) >= 67 && unit)
                AnimalBodyBehaviour::Of(*unit).MoveTo(GetRandomPosInLimit(), false);
        }
    }
}

}  // namespace zarnoth
