// Every text a player reads comes in the player's language: the layouts' labels carry a text id
// of the language tables (or are written by the game), every id the labels use has its own text
// in all six languages, and the loading panel follows the language through a battle.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "SandboxFixture.h"
#include "army/BattlePanel.h"
#include "battle/AnimalBody.h"
#include "core/ContentPaths.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "input/Player.h"
#include "localisation/Language.h"
#include "localisation/Translator.h"

namespace menu_test {
namespace {

namespace fs = std::filesystem;
using zarnoth::CTools;
using zarnoth::Language;
using zarnoth::LanguageType;

constexpr LanguageType kLanguages[] = {LanguageType::english,  LanguageType::italian,
                                       LanguageType::spanish,  LanguageType::chinese,
                                       LanguageType::japanese, LanguageType::russian};

// Labels whose layout text is only a stand-in: the game writes them in the player's language
// (or with numbers and names) before they show. File, then the element's path in it.
const std::set<std::pair<std::string, std::string>> writtenByTheGame = {
    {"battle.json", "battlePanel/ADAnimalDeternal/Text"},  // the host's invincibility button
    {"host.json", "HostPanels/breakPanel/window/close/Text"},
    {"host.json", "HostPanels/privacyPanel/window/close/Text"},
    {"host.json", "HostPanels/servicePanel/window/close/Text"},
    {"level-maker.json", "Maker/wave"},                         // "Wave N" of the page shown
    {"menu.json", "MenuGui/MainMenu/ADAnimal/label"},           // the host's "Free animal"
    {"menu.json", "MenuGui/MainMenu/user/Text"},                // the player's name
    {"menu.json", "MenuGui/inventoryAnimals/formation/Label"},  // the formation's name
    // The languages, each in its own.
    {"common.json", "Canvas/PausePanel/SETTINGS/Language/Label"},
    {"progress.json", "Progresses/name"},  // the player's name
};

// Texts with no word in them: numbers, signs, a dropdown's arrow, "SP", "VS".
bool HasWords(std::string text) {
    for (const char* same : {"SP", "VS", "II"})
        for (std::size_t at; (at = text.find(same)) != std::string::npos;) text.erase(at, 2);
    // A character from U+0100 on (Cyrillic, CJK ...) counts as a letter, the signs below it not.
    int letters = 0;
    for (const unsigned char c : text)
        letters += c >= 0xC4 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? 1 : 0;
    return letters >= 2;
}

bool Translated(const engine::Transform* t) {
    for (; t; t = t->parent())
        if (t->gameObject()->GetComponent<zarnoth::Translator>()) return true;
    return false;
}

// Cells that a native reader writes as in English: names, and words the languages share.
const std::set<std::pair<std::string, LanguageType>> sameAsEnglish = {
    {"zarnoth", LanguageType::italian}, {"zarnoth", LanguageType::spanish},
    {"zarnoth", LanguageType::chinese}, {"zarnoth", LanguageType::japanese},
    {"zarnoth", LanguageType::russian}, {"no", LanguageType::italian},
    {"no", LanguageType::spanish},      {"menu", LanguageType::italian},
    {"volume", LanguageType::italian},  {"Animal", LanguageType::spanish},
};

class PlayerLanguageTest : public MenuTest {
  protected:
    // Every layout the game loads, each built once under a holder of its own.
    std::map<std::string, engine::GameObject*> LoadEveryLayout() {
        std::map<std::string, engine::GameObject*> layouts;
        for (const auto& entry : fs::directory_iterator(zarnoth::ContentDir() / "ui")) {
            const std::string file = entry.path().filename().string();
            // The engine's own control sample, shown only by --demo ui.
            if (entry.path().extension() != ".json" || file == "sample.json") continue;
            // The battle panel's parts and the host's buttons, as a battle and the host add them.
            if (file == "battle.json") zarnoth::RegisterBattleUi();
            for (const char* handler : {"DesktopHost.CloseBreak", "DesktopHost.ClosePanel"})
                engine::UiHandlers::Register(handler, [](const engine::UiEventArgs&) {});
            engine::GameObject* holder = engine::GameObject::Create("holder " + file);
            engine::UiLayoutResult ui =
                engine::UiLayout::LoadFile(entry.path(), holder->transform());
            EXPECT_TRUE(ui) << file << ": " << ui.error;
            if (ui) layouts[file] = ui.root;
        }
        EXPECT_GE(layouts.size(), 15u);
        return layouts;
    }

    static std::string PathIn(const engine::GameObject& root, const engine::Transform* t) {
        std::string path;
        for (; t && t != root.transform()->parent(); t = t->parent())
            path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
        return path;
    }

    static std::string LoadingText() {
        engine::GameObject* panel = Ui("LoadingPanel");
        auto* text = panel ? panel->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text() : "<no loading panel>";
    }
};

TEST_F(PlayerLanguageTest, EveryLabelWithWordsIsTranslatedOrWrittenByTheGame) {
    std::set<std::pair<std::string, std::string>> standIns;
    for (const auto& [file, root] : LoadEveryLayout()) {
        for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(true)) {
            if (!HasWords(label->text()) || Translated(label->transform())) continue;
            const std::string path = PathIn(*root, label->transform());
            if (writtenByTheGame.contains({file, path})) {
                standIns.insert({file, path});
                continue;
            }
            ADD_FAILURE() << file << ": '" << path << "' shows \"" << label->text()
                          << "\" in every language";
        }
    }
    EXPECT_EQ(standIns, writtenByTheGame) << "a stand-in that is no longer in a layout";
}

TEST_F(PlayerLanguageTest, EveryIdTheLabelsUseHasItsOwnTextInEveryLanguage) {
    std::set<std::string> ids;
    for (const auto& [file, root] : LoadEveryLayout())
        for (zarnoth::Translator* t : root->GetComponentsInChildren<zarnoth::Translator>(true))
            ids.insert(t->translationID);
    // The ids the code asks for by name, and the story's pages and missions' names.
    for (const char* id :
         {"creating_private_match", "tut_b3", "c_tab", "loading...", "online_finding_match",
          "online_victory", "online_defeat", "online_draw", "online_not_counted", "online_failed",
          "online_private_code", "online_enter_code", "online_joining_friend",
          "online_friend_victory", "online_friend_defeat", "online_friend_draw"})
        ids.insert(id);
    // The browser of shared levels.
    for (const char* id : {"shared_loading", "shared_none", "shared_failed", "shared_downloaded",
                           "shared_not_downloaded", "shared_rated", "shared_not_rated",
                           "shared_row", "shared_row_unrated"})
        ids.insert(id);
    std::ifstream campaign(zarnoth::ContentDir() / "campaign.json");
    const std::string text{std::istreambuf_iterator<char>(campaign), {}};
    const std::regex textId(R"re("(cutscene-[0-9]+-[0-9]+)"|"nameID": "([^"]+)")re");
    int campaignIds = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), textId), end; m != end;
         ++m, ++campaignIds)
        ids.insert((*m)[1].matched ? (*m)[1].str() : (*m)[2].str());
    EXPECT_GE(campaignIds, 12);
    EXPECT_GE(ids.size(), 50u);
    for (const std::string& id : ids) {
        Language::currentlanguage(LanguageType::english);
        const std::string* english = Language::GetText(id);
        ASSERT_NE(english, nullptr) << id;
        for (const LanguageType language : kLanguages) {
            Language::currentlanguage(language);
            const std::string* text = Language::GetText(id);
            ASSERT_NE(text, nullptr) << id;
            EXPECT_FALSE(text->empty()) << id << " in language " << static_cast<int>(language);
            if (language == LanguageType::english) continue;
            EXPECT_EQ(*text == *english, sameAsEnglish.contains({id, language}))
                << id << " in language " << static_cast<int>(language) << ": \"" << *text << "\"";
        }
    }
}

TEST_F(PlayerLanguageTest, TheLoadingPanelFollowsTheLanguageThroughABattle) {
    Language::currentlanguage(LanguageType::english);
    std::set<std::string> shown;
    auto watch = [&shown] {
        if (engine::GameObject* panel = Ui("LoadingPanel"); panel && panel->activeInHierarchy())
            shown.insert(LoadingText());
    };
    ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/b_sp", zarnoth::MenuGui::menuGUIType::singleplayerMenu));
    Run(0.6f);
    ASSERT_TRUE(Click("MenuGui/Singleplayer/Scroll/Viewport/Content/day1"));
    runtime.scripted->PressKey(engine::KeyCode::Space);
    ASSERT_TRUE(RunUntil(
        [&] {
            watch();
            return engine->activeSceneName() != "menu" &&
                   zarnoth::Player::animalSelected() != nullptr;
        },
        60));
    runtime.scripted->ReleaseKey(engine::KeyCode::Space);
    EXPECT_EQ(shown, std::set<std::string>{"Loading..."}) << "on the way to the battle";

    // The player turns the game to Japanese in the battle's settings and wins.
    Language::currentlanguage(LanguageType::japanese);
    ASSERT_TRUE(RunUntil(
        [] {
            for (zarnoth::AnimalBody* unit : CTools::battle().aliveAnimals)
                if (unit && unit->faction == zarnoth::factionType::enemy) unit->currentpartlife = 0;
            return Shown("battlePanel/endBattlePanel/leave");
        },
        60));
    Run(0.5f);
    shown.clear();
    ASSERT_TRUE(Click("battlePanel/endBattlePanel/leave"));
    ASSERT_TRUE(RunUntil(
        [&] {
            watch();
            return engine->activeSceneName() == "menu" && MainMenuOpen();
        },
        15));
    EXPECT_EQ(shown, std::set<std::string>{"読み込み中..."}) << "on the way back to the menu";
    Language::currentlanguage(LanguageType::english);
    CTools::StartLoading();
    EXPECT_EQ(LoadingText(), "Loading...");
    CTools::LoadingFinish();
}

class MakerLanguageTest : public SandboxTest {
  protected:
    static std::string Option(const std::string& dropdown, int index) {
        auto* d = Ui(std::string(kMaker) + dropdown)->GetComponent<engine::Dropdown>();
        return d && index < static_cast<int>(d->options.size()) ? d->options[index].text : "";
    }
};

TEST_F(MakerLanguageTest, TheMakerNamesMapsSpeciesAndFormationsInTheLanguageOfTheMoment) {
    Language::currentlanguage(LanguageType::english);
    ASSERT_NO_FATAL_FAILURE(OpenSandbox());
    ASSERT_NO_FATAL_FAILURE(AddLevel());
    EXPECT_EQ(Option("map", 0), "Planet Cramo");
    EXPECT_EQ(Option("map", 5), "Forest");
    EXPECT_EQ(Option("map", 15), "Zodoz Adedud");
    EXPECT_EQ(Option("editField/headField", 32), "Kangaroo");
    ASSERT_NO_FATAL_FAILURE(ClickMaker("close"));
    Run(0.6f);

    Language::currentlanguage(LanguageType::japanese);
    ASSERT_NO_FATAL_FAILURE(AddLevel());
    EXPECT_EQ(Option("map", 5), "森");
    EXPECT_EQ(Option("editField/headField", 0), "なし");
    EXPECT_EQ(Option("editField/bodyField", 13), "コヨーテ");
    EXPECT_EQ(Option("music", 0), Language::randomMusicText());
    EXPECT_EQ(Option("formation", 0), "軍団");
    EXPECT_EQ(
        Ui(std::string(kMaker) + "map")->GetComponent<engine::Dropdown>()->captionText()->text(),
        "惑星クラモ");
}

}  // namespace
}  // namespace menu_test
