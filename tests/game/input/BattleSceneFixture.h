#pragma once

// A battle map stand-in with the game context, the engine's real systems (headless),
// two fixture species and a main camera; tests add units and drive input.

#include <gtest/gtest.h>

#include <vector>

#include "../battle/BattleFixture.h"
#include "../context/ContextFixture.h"
#include "battle/AnimalBody.h"
#include "battle/SpeciesUnits.h"
#include "context/CTools.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "localisation/Language.h"

namespace zarnoth::input_test {

class BattleSceneTest : public context_test::ContextTest {
  protected:
    void SetUp() override {
        ContextTest::SetUp();
        Language::currentlanguage(LanguageType::english);
        BuildSpeciesTemplates(
            {battle_test::FixtureSpecies(animalName::deer, 100, 50, 1.2f, {0.6f, 0.4f, 0.2f, 1}),
             battle_test::FixtureSpecies(animalName::crow, 80, 60, 0.8f, {0.1f, 0.1f, 0.1f, 1})});
        GoTo("arena");
    }
    void TearDown() override {
        SpeciesUnits::rows().animals.clear();
        ContextTest::TearDown();
    }

    // An object tagged as the main camera, at `position` looking along +z.
    static engine::GameObject* MainCameraObject(engine::Vector3 position) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<engine::Camera>();
        go->transform()->SetPosition(position);
        return go;
    }

    static AnimalBody* Unit(factionType faction, engine::Vector3 position) {
        engine::GameObject* go = SpeciesUnits::MegerAnimal(0, 0);
        auto* unit = go->GetComponent<AnimalBody>();
        unit->Setfaction(faction);
        go->transform()->SetPosition(position);
        return unit;
    }

    // Sets the unit's own mass so that its weight (with its head) is `weight`.
    static void SetWeight(AnimalBody& unit, int weight) {
        for (int m = 1; m < 4 * weight + 100; ++m) {
            unit.mass = m;
            if (unit.GetUnitMass() == weight) return;
        }
        FAIL() << "no body mass gives weight " << weight;
    }

    // The outline highlight is on.
    static bool Outlined(const AnimalBody& unit) {
        return !unit.GetComponentsInChildren<engine::Outline>(true).empty();
    }

    engine::ScriptedInput& Keys() { return *runtime.scripted; }
};

}  // namespace zarnoth::input_test
