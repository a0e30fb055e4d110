/*
 * Sets up the state that the army tests share and the helpers they read it with. SetUp builds the
 * species and registers both scenes, empties the player's records and enters the menu. A test then
 * fills those records through Own, Save and Wave, and only afterwards goes to the arena, where the
 * battlefield is built. Units, Ui, UiComponent and LogCount look at the running game from outside,
 * by faction, canvas path or log text.
 */
#pragma once

// A game run with the engine's real systems (headless) and two species, deer and crow,
// with a "menu" scene and an "arena" map scene: the shared UI, the game context, the
// battle panel and a battlefield whose spawn points stand 30 units apart, facing each
// other.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../battle/BattleFixture.h"
#include "GameFixture.h"
#include "army/AnimalPlacer.h"
#include "army/BattlePanel.h"
#include "army/BattlefieldManager.h"
#include "battle/AnimalBody.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/SpeciesTable.h"
#include "context/CTools.h"
#include "context/ContextScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"

namespace army_test {

using zarnoth::animalName;
using zarnoth::factionType;

inline constexpr int kDeer = static_cast<int>(animalName::deer);
inline constexpr int kCrow = static_cast<int>(animalName::crow);

// Gives `species` a body of `mass` kg, in the catalogue and on its body template.
inline void SetSpeciesMass(int species, int mass) {
    // The catalogue entry and the body template each hold a mass of their own, so both are
    // written; changing one alone would leave the two disagreeing. The species must already be in
    // both, which SetUp sees to for deer and crow.
    zarnoth::SpeciesTable::current().entries[static_cast<std::size_t>(species)].mass = mass;
    zarnoth::SpeciesUnits::GetAnimalBody(species)->mass = mass;
}

class ArmyTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        // A fatal failure leaves SetUp at once, and GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(engine::InstallRuntime(*engine, {}, runtime, error)) << error;
        zarnoth::BuildSpeciesTemplates(
            {zarnoth::battle_test::FixtureSpecies(animalName::deer, 100, 50, 1.2f,
                                                  {0.6f, 0.4f, 0.2f, 1}),
             zarnoth::battle_test::FixtureSpecies(animalName::crow, 80, 60, 0.8f,
                                                  {0.1f, 0.1f, 0.1f, 1})});
        engine->RegisterScene("menu", [] { zarnoth::BuildSceneContext(); });
        // The builder reads spawnScale when it runs, so a test can change the scale before it
        // enters the arena.
        engine->RegisterScene("arena", [this] { BuildArena(); });
        // emplace replaces the held values with fresh ones. Save dereferences settings, so it must
        // hold a value before a test calls it.
        zarnoth::PersistenData::records().gameData.emplace();
        zarnoth::PersistenData::records().settings.emplace();
        zarnoth::PersistenData::records().myAnimals.clear();
        GoTo("menu");
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the species rows go first, while the base fixture
        // still stands.
        zarnoth::SpeciesUnits::rows().animals.clear();
        GameTest::TearDown();
    }

    void BuildArena() {
        zarnoth::BuildSceneContext();
        zarnoth::LoadBattlePanel();
        engine::GameObject* field = engine::GameObject::Create("Battlefield");
        engine::GameObject* pos1 = engine::GameObject::Create("armyPos1", field->transform());
        engine::GameObject* pos2 = engine::GameObject::Create("armyPos2", field->transform());
        pos1->transform()->SetPosition({0, 0, -15});
        pos2->transform()->SetPosition({0, 0, 15});
        // The half turn makes a local offset towards +z lead to the middle for both armies: at
        // scale 1, z = 4 lands at -11 under armyPos1 and at 11 under armyPos2.
        pos2->transform()->SetEulerAngles({0, 180, 0});
        // The scale is in place before SetUpBattlefield receives the two points.
        pos1->transform()->SetLocalScale(spawnScale);
        pos2->transform()->SetLocalScale(spawnScale);
        zarnoth::SetUpBattlefield(*field, pos1->transform(), pos2->transform());
    }

    static void Own(int body, int head, int count) {
        zarnoth::PersistenData::records().myAnimals.emplace_back(body, head, count);
    }
    // Owning animals and having them deployed are separate records; a test that wants an allied
    // army on the field fills both.
    static void Save(int body, int head, engine::Vector3 position = {}) {
        zarnoth::PersistenData::records().settings->deployedArmy.emplace_back(body, head, position);
    }
    // Waves are appended, so the order of the calls is the order of the waves.
    static void Wave(std::vector<zarnoth::Animal> units,
                     zarnoth::ArmyPlaceType formation = zarnoth::ArmyPlaceType::row) {
        zarnoth::Ondata wave;
        wave.enemyAnimals = std::move(units);
        wave.enemyDeployment = formation;
        zarnoth::GameModeManager::match().waves.push_back(wave);
    }

    // The pointers are borrowed from the battle's own list. Fetch them again after units have been
    // cleared or a scene has changed.
    static std::vector<zarnoth::AnimalBody*> Units(factionType faction) {
        std::vector<zarnoth::AnimalBody*> out;
        for (zarnoth::AnimalBody* unit : zarnoth::CTools::battle().aliveAnimals)
            if (unit->faction == faction) out.push_back(unit);
        return out;
    }
    // Gives null when there is no battlefield, as in the menu scene.
    static engine::Transform* Spawn(const char* name) {
        engine::GameObject* field = engine::GameObject::Find("Battlefield");
        return field ? field->transform()->Find(name) : nullptr;
    }
    // The path starts below the canvas. A path that leads nowhere gives null, and UiComponent
    // passes that null on.
    static engine::GameObject* Ui(std::string_view path) {
        engine::Transform* t = zarnoth::CTools::canvas()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    static T* UiComponent(std::string_view path) {
        engine::GameObject* element = Ui(path);
        return element ? element->GetComponent<T>() : nullptr;
    }
    // How many captured log lines contain `fragment`.
    static int LogCount(std::string_view fragment) {
        // Counts log entries, not occurrences: a message that holds the fragment twice adds one.
        int n = 0;
        for (const engine::Log::Entry& entry : engine::Log::Captured())
            if (entry.message.find(fragment) != std::string::npos) ++n;
        return n;
    }

    engine::Vector3 spawnScale{1, 1, 1};
    // Filled by InstallRuntime. As a member it lives until the fixture is destroyed, which is
    // after TearDown.
    engine::Runtime runtime;
};

}  // namespace army_test
