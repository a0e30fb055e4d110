#pragma once

// The game booted headless on its first scene, the menu, with the engine's real systems:
// scripted input, the UI event system, physics and the null renderer.

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "context/CTools.h"
#include "context/GameBoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "menu/MenuGui.h"
#include "persistence/PersistenData.h"

namespace menu_test {

class MenuTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        SeedPlayer();
        Boot();
    }

    // A player who owns two foxes and a deer with a snake's head, all three in the army.
    static void SeedPlayer() {
        using zarnoth::animalName;
        auto id = [](animalName n) { return static_cast<int>(n); };
        zarnoth::PersistenData::records().settings = zarnoth::SavedSettings{};
        zarnoth::PersistenData::records().gameData = zarnoth::GameData{};
        zarnoth::PersistenData::AddAnimalData(id(animalName::fox), id(animalName::fox));
        zarnoth::PersistenData::AddAnimalData(id(animalName::fox), id(animalName::fox));
        zarnoth::PersistenData::AddAnimalData(id(animalName::deer), id(animalName::snake));
        zarnoth::PersistenData::records().settings->SaveDeployedUnitData(
            {id(animalName::fox), id(animalName::fox), id(animalName::deer)},
            {id(animalName::fox), id(animalName::fox), id(animalName::snake)},
            {{-3, 0, 2}, {4, 0, -1}, {0, 0, 0}});
    }

    // Starts the game as the player does, then lets it load and open the main menu.
    void Boot(const engine::RuntimeOptions& options = {}) {
        std::string error;
        ASSERT_TRUE(engine::InstallRuntime(*engine, options, runtime, error)) << error;
        zarnoth::BootGame();
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 10)) << "the main menu never opened";
    }

    // Starts again in the same data folder, as a second run of the game would.
    void Restart() {
        engine.reset();
        engine::SystemInfo::SetLocale("");
        session = std::make_unique<zarnoth::GameSession>();
        engine = std::make_unique<engine::Engine>();
        session->Bind(*engine);
        runtime = {};
        Boot();
    }

    // That menu is the one shown and it has settled.
    static bool MenuOpen(zarnoth::MenuGui::menuGUIType type) {
        const zarnoth::MenuState& menu = zarnoth::MenuGui::state();
        return menu._menuGUIType == type && !menu.menuBusy;
    }
    static bool MainMenuOpen() { return MenuOpen(zarnoth::MenuGui::menuGUIType::mainMenu); }

    // Steps frames until `done` holds or `limit` seconds of game time have passed.
    template <class Done>
    bool RunUntil(Done done, float limit) {
        const float end = engine::Time::time() + limit;
        while (!done()) {
            // A run that has quit advances no more.
            if (engine::Time::time() > end || engine->quitRequested()) return false;
            Step();
        }
        return true;
    }
    // Clicks a menu button and waits up to 5 s for the menu it opens to settle.
    bool OpenMenu(const std::string& button, zarnoth::MenuGui::menuGUIType type) {
        return Click(button) && RunUntil([type] { return MenuOpen(type); }, 5);
    }
    void Run(float seconds) {
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-4f && !engine->quitRequested()) Step();
    }

  public:
    static engine::GameObject* Ui(const std::string& path) {
        engine::GameObject* canvas = zarnoth::CTools::canvas();
        engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* element = Ui(path);
        return element && element->activeInHierarchy();
    }
    // Clicks a UI element through the event system, as the script player does.
    static bool Click(const std::string& path) {
        engine::GameObject* element = Ui(path);
        std::string why;
        const bool clicked =
            element && engine::EventSystem::current()->ClickElement(*element, &why);
        EXPECT_TRUE(clicked) << path << ": " << (element ? why : "missing");
        return clicked;
    }
    static zarnoth::MenuGui& Menu() { return *zarnoth::MenuGui::instance(); }

  protected:
    engine::Runtime runtime;
};

}  // namespace menu_test
