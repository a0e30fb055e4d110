// The whole game in one data folder, through the clicks, keys and typing a player gives: the
// first army, the army edited, Day 1 won and paid what its entry shows, animals bought and
// kept until a purchase is refused at 30 SP with nothing changed, a fusion, a sandbox level
// made and played, and a restart that finds it all again. Then the same run with the data
// folder turned read-only halfway, which must tell the player and keep the files written
// before.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "SandboxFixture.h"
#include "army/AnimalPlacer.h"
#include "army/ChooseFirstArmy.h"
#include "army/FusionItem.h"
#include "army/MixMachine.h"
#include "battle/AnimalBody.h"
#include "camera/GameplayCamera.h"
#include "core/ColorMess.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "input/Player.h"
#include "localisation/Language.h"
#include "modes/LevelStarter.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"

namespace menu_test {
namespace {

namespace fs = std::filesystem;
using zarnoth::CTools;
using zarnoth::MenuGui;
using zarnoth::PersistenData;

using Files = std::map<std::string, std::string>;

// Root writes past the mode bits through CAP_DAC_OVERRIDE; dropping it from the thread's
// effective set (it stays permitted, so it comes back) makes a read-only folder bind root
// too. The game writes its saves on this thread.
class ModeBitsBind {
  public:
    ModeBitsBind() {
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header_, data_) != 0) return;
        saved_ = data_[0].effective;
        data_[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        ok_ = ::syscall(SYS_capset, &header_, data_) == 0;
        dropped_ = ok_;
    }
    ~ModeBitsBind() {
        if (!dropped_) return;
        data_[0].effective = saved_;
        ::syscall(SYS_capset, &header_, data_);
    }
    ModeBitsBind(const ModeBitsBind&) = delete;
    ModeBitsBind& operator=(const ModeBitsBind&) = delete;
    bool ok() const { return ok_; }

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct data_[2]{};
    __u32 saved_ = 0;
    bool ok_ = false;
    bool dropped_ = false;
};

// What the player has, as the game holds it in memory.
struct Holdings {
    int sp = 0;
    int campaign = 0;
    int victories = 0;
    std::vector<zarnoth::AnimalInfoData> animals;
    std::vector<zarnoth::DeployedUnit> army;
    std::vector<std::string> levels;
};

class WholeGameTest : public SandboxTest {
  protected:
    // A new player: nothing in the data folder.
    void SetUp() override {
        GameTest::SetUp();
        Boot();
    }
    void TearDown() override {
        SetWritable(true);
        SandboxTest::TearDown();
    }

    static Holdings Now() {
        Holdings now;
        now.sp = PersistenData::records().gameData->SP;
        now.campaign = PersistenData::records().gameData->CampaignProgresses();
        now.victories = PersistenData::records().gameData->offlGamesWon;
        now.animals = PersistenData::records().myAnimals;
        now.army = PersistenData::records().settings->deployedArmy;
        for (const auto& level : PersistenData::ReadAllSandboxLevels())
            now.levels.push_back(level.levelName);
        return now;
    }
    static void ExpectSame(const Holdings& now, const Holdings& before, const char* when) {
        EXPECT_EQ(now.sp, before.sp) << when;
        EXPECT_EQ(now.campaign, before.campaign) << when;
        EXPECT_EQ(now.victories, before.victories) << when;
        EXPECT_EQ(now.animals, before.animals) << when;
        EXPECT_EQ(now.army, before.army) << when;
        EXPECT_EQ(now.levels, before.levels) << when;
    }
    static int Owned() {
        int n = 0;
        for (const auto& entry : PersistenData::records().myAnimals) n += entry._count;
        return n;
    }
    static bool Told(const std::string& text, engine::Color color) {
        return std::any_of(
            CTools::state().ColorMessList.begin(), CTools::state().ColorMessList.end(),
            [&](const zarnoth::ColorMess& m) { return m.mess == text && m.color == color; });
    }

    // Every file of the data folder but the log, with its bytes.
    Files Snapshot() const {
        Files files;
        for (const auto& entry : fs::recursive_directory_iterator(dataDir)) {
            if (!entry.is_regular_file() || entry.path().filename() == "zarnoth.log") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), dataDir).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }
    // Takes the write bits off (or puts them back on) every folder and file of the data folder.
    void SetWritable(bool writable) const {
        std::error_code ec;
        if (!fs::exists(dataDir, ec)) return;
        const auto set = [&](const fs::path& path) {
            fs::permissions(path, fs::perms::owner_write,
                            writable ? fs::perm_options::add : fs::perm_options::remove, ec);
        };
        set(dataDir);
        for (const auto& entry : fs::recursive_directory_iterator(dataDir, ec)) set(entry.path());
    }

    // The first half of the game: a new player's army, edited, Day 1 won, an animal kept.
    void PlayUpToThePurchase() {
        ASSERT_NO_FATAL_FAILURE(ChooseFirstArmy());
        const int startSP = PersistenData::records().gameData->SP;
        ASSERT_NO_FATAL_FAILURE(EditArmy());
        ASSERT_NO_FATAL_FAILURE(WinDayOne());
        EXPECT_GT(PersistenData::records().gameData->SP, startSP) << "day 1 pays";
        const int owned = Owned();
        const int beforeBuy = PersistenData::records().gameData->SP;
        ASSERT_NO_FATAL_FAILURE(BuyAndKeep());
        EXPECT_EQ(Owned(), owned + 1) << "the bought animal is kept";
        EXPECT_EQ(PersistenData::records().gameData->SP, beforeBuy - 50);
        EXPECT_EQ(PersistenData::ReadGameData().SP, PersistenData::records().gameData->SP)
            << "saved";
        // Two more, and the balance is below the price.
        ASSERT_NO_FATAL_FAILURE(BuyAndKeep());
        ASSERT_NO_FATAL_FAILURE(BuyAndKeep());
        ASSERT_NO_FATAL_FAILURE(RefusedPurchase());
    }

    // 100 SP to start, 80 for day 1 and three animals bought leave 30 SP: Order Animal and
    // Yes are refused with the reason, and nothing changes, in memory or in the files.
    void RefusedPurchase() {
        ASSERT_EQ(PersistenData::records().gameData->SP, 30);
        const Holdings before = Now();
        const Files files = Snapshot();
        ASSERT_TRUE(Click("MenuGui/MainMenu/orderAnimal"));
        Run(0.3f);
        ASSERT_TRUE(Click("MenuGui/boxConfirm/yes"));
        Run(1);
        EXPECT_TRUE(Told(zarnoth::Language::notEnoughSP() + " " +
                             zarnoth::Language::Format("sp_needed", {"50", "30"}),
                         engine::Color::red()));
        EXPECT_TRUE(MainMenuOpen()) << "no animal show starts";
        ExpectSame(Now(), before, "after the refused purchase");
        EXPECT_TRUE(Snapshot() == files) << "nothing saved";
        ASSERT_TRUE(Click("MenuGui/boxConfirm/no"));
        Run(0.3f);
    }

    // Clicks `path` as soon as a player could: once it has slid onto the screen and takes
    // clicks.
    bool ClickWhenReady(const std::string& path, float limit = 10) {
        std::string why = "missing";
        const bool clicked = RunUntil(
            [&] {
                engine::GameObject* element = Ui(path);
                return element && engine::EventSystem::current()->ClickElement(*element, &why);
            },
            limit);
        EXPECT_TRUE(clicked) << path << ": " << why;
        return clicked;
    }

    // --- the steps, each through the input a player gives ------------------------------------

    // The first army of `element` ("fire", "water", "air" or "rock"), chosen on its card.
    void ChooseFirstArmy(const std::string& element = "fire") {
        const std::string card = "chooseFirstArmy/window/" + element;
        ASSERT_TRUE(RunUntil([&] { return Shown(card); }, 5))
            << "a new player is asked for a first army";
        const std::map<std::string, zarnoth::MaterialType> types = {
            {"fire", zarnoth::MaterialType::fire},
            {"water", zarnoth::MaterialType::water},
            {"air", zarnoth::MaterialType::air},
            {"rock", zarnoth::MaterialType::rock}};
        const zarnoth::MaterialType type =
            types.count(element) ? types.at(element) : zarnoth::MaterialType::none;
        const std::size_t units = zarnoth::ChooseFirstArmy::ArmyOf(type).size();
        ASSERT_GT(units, 0u) << element;
        ASSERT_TRUE(Click(card));
        ASSERT_TRUE(RunUntil(
            [&] { return CTools::battle().deployedAnimals.size() == units && MainMenuOpen(); }, 5));
        Run(0.5f);
        ASSERT_EQ(PersistenData::ReadSavedSettings().deployedArmy.size(), units);
    }

    // Q takes a unit out of the army, the list puts it back, the formation list lines the
    // army up in a row and Back saves it.
    void EditArmy() {
        ASSERT_TRUE(Click("MenuGui/MainMenu/editArmy"));
        ASSERT_TRUE(
            RunUntil([] { return MenuGui::editingArmy() && !MenuGui::state().menuBusy; }, 5));
        Run(0.3f);
        runtime.scripted->TapKey(engine::KeyCode::Q);
        Run(0.4f);
        ASSERT_TRUE(Click("MenuGui/inventoryAnimals/undeploy/yes"));
        Run(0.5f);
        ASSERT_EQ(CTools::battle().deployedAnimals.size(), 2u);
        ASSERT_TRUE(Click("MenuGui/inventoryAnimals/Scroll/Viewport/Content/animalRow"));
        Run(0.3f);
        ASSERT_TRUE(Click("MenuGui/statistics/add1"));
        Run(0.5f);
        ASSERT_EQ(CTools::battle().deployedAnimals.size(), 3u);
        ASSERT_TRUE(Click("MenuGui/inventoryAnimals/formation"));
        Step(2);
        ASSERT_TRUE(Click("Dropdown List/Item 4"));
        Step(2);
        ASSERT_TRUE(Click("MenuGui/inventoryAnimals/back"));
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
        const auto saved = PersistenData::ReadSavedSettings().deployedArmy;
        ASSERT_EQ(saved.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const engine::Vector3 row =
                zarnoth::AnimalPlacer::GetFormationPosition(zarnoth::ArmyPlaceType::row, i, 3);
            EXPECT_NEAR(saved[static_cast<std::size_t>(i)].posX, row.x, 1e-3f) << "saved in a row";
            EXPECT_NEAR(saved[static_cast<std::size_t>(i)].posZ, row.z, 1e-3f);
        }
    }

    // The single-player panel's newest day, its story run fast on a held Space, the battle,
    // and the result's leave button.
    void WinDayOne() {
        ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/b_sp", MenuGui::menuGUIType::singleplayerMenu));
        Run(0.6f);
        const auto* day = Ui("MenuGui/Singleplayer/Scroll/Viewport/Content/day1")
                              ->GetComponent<zarnoth::LevelStarter>();
        ASSERT_TRUE(day && day->cutscene) << "day 1 begins with a story";
        const float storyLength =
            day->cutscene->secondsPerPage * static_cast<float>(day->cutscene->pages.size());
        // The reward the entry shows, to hold against what the victory pays.
        const std::string info = Ui("MenuGui/Singleplayer/Scroll/Viewport/Content/day1/info")
                                     ->GetComponent<engine::Text>()
                                     ->text();
        const std::string rewardLabel = zarnoth::Language::rewardText() + ": ";
        const std::string::size_type at = info.find(rewardLabel);
        ASSERT_NE(at, std::string::npos) << info;
        const int shownReward = std::stoi(info.substr(at + rewardLabel.size()));
        const int spBefore = PersistenData::records().gameData->SP;
        const float start = engine::Time::time();
        ASSERT_TRUE(Click("MenuGui/Singleplayer/Scroll/Viewport/Content/day1"));
        runtime.scripted->PressKey(engine::KeyCode::Space);
        bool storyShown = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                storyShown = storyShown || StoryShown();
                return engine->activeSceneName() != "menu";
            },
            60));
        runtime.scripted->ReleaseKey(engine::KeyCode::Space);
        EXPECT_TRUE(storyShown);
        EXPECT_LT(engine::Time::time() - start, storyLength / 2) << "Space runs the story fast";
        // F twice: the day is watched at ×4, the result at ×1 again.
        ASSERT_TRUE(RunUntil([] { return zarnoth::Player::animalSelected() != nullptr; }, 10));
        for (int i = 0; i < 2; ++i) {
            runtime.scripted->TapKey(engine::KeyCode::F);
            Step(2);
        }
        EXPECT_EQ(engine::Time::timeScale(), 4);
        FightToTheEnd([] {
            EXPECT_EQ(engine::Time::timeScale(), 1);
            EXPECT_EQ(Ui("battlePanel/speed")->GetComponent<engine::Text>()->text(),
                      "\xC3\x97"
                      "1")
                << "the speed shown with the result";
        });
        EXPECT_EQ(PersistenData::records().gameData->CampaignProgresses(), 2) << "day 2 is open";
        EXPECT_EQ(PersistenData::records().gameData->SP - spBefore, shownReward)
            << "day 1 paid the reward its entry showed";
    }

    // The battle scene's fight, once its own camera is in (the flags of the battle before
    // stand until then), to the result's leave button; `atResult` looks at the result first.
    template <class AtResult = void (*)()>
    void FightToTheEnd(AtResult atResult = [] {}) {
        ASSERT_TRUE(RunUntil(
            [] {
                return engine::FindObjectOfType<zarnoth::GameplayCamera>() &&
                       CTools::battle().fightStarted && !zarnoth::AnimalPlacer::run().gameEnded;
            },
            30))
            << "no fight began";
        ASSERT_TRUE(RunUntil([] { return zarnoth::AnimalPlacer::run().gameEnded; }, 300))
            << "the battle never ended";
        ASSERT_GT(zarnoth::AnimalPlacer::CountLivingUnits(zarnoth::factionType::ally), 0)
            << "the battle was lost";
        ASSERT_TRUE(RunUntil([] { return Shown("battlePanel/endBattlePanel/leave"); }, 10));
        Run(0.5f);
        atResult();
        ASSERT_TRUE(Click("battlePanel/endBattlePanel/leave"));
        ASSERT_TRUE(
            RunUntil([this] { return engine->activeSceneName() == "menu" && MainMenuOpen(); }, 15));
        Run(0.5f);
    }

    // A random animal from the box, kept.
    void BuyAndKeep() {
        ASSERT_TRUE(Click("MenuGui/MainMenu/orderAnimal"));
        Run(0.3f);
        ASSERT_TRUE(Click("MenuGui/boxConfirm/yes"));
        ASSERT_TRUE(ClickWhenReady("MenuGui/statistics/add2"));
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
        Run(0.3f);
    }

    // The story's page over the canvas (the canvas holds another "cutscene", the machine's
    // curtain, first).
    static bool StoryShown() {
        engine::Transform* canvas = CTools::canvas()->transform();
        for (int i = 0; i < canvas->childCount(); ++i) {
            engine::GameObject* child = canvas->GetChild(i)->gameObject();
            if (child->name() == "cutscene" && child->activeInHierarchy() &&
                child->transform()->Find("armies"))
                return true;
        }
        return false;
    }

    // Two animals of the fusion list onto the pads, Fusion, and the result kept.
    void Fuse() {
        ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/experiment", MenuGui::menuGUIType::experimentsMenu));
        for (int pad = 0; pad < 2; ++pad) {
            zarnoth::FusionItem* row = nullptr;
            ASSERT_TRUE(RunUntil(
                [&] {
                    row = FusionRow();
                    return row && zarnoth::FusionItem::presses().pressable &&
                           !MenuGui::somethingIsMoving();
                },
                5))
                << "pad " << pad;
            Run(0.3f);
            std::string why;
            ASSERT_TRUE(engine::EventSystem::current()->ClickElement(*row->gameObject(), &why))
                << why;
            Run(1.5f);
        }
        ASSERT_TRUE(RunUntil([] { return Shown("MenuGui/experiments/fusion"); }, 3));
        Run(0.3f);
        ASSERT_TRUE(Click("MenuGui/experiments/fusion"));
        ASSERT_TRUE(ClickWhenReady("MenuGui/statistics/add2", 15));
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
        Run(0.3f);
    }
    // The first row of the fusion list with an animal left for a pad: one the machine's
    // slots do not already hold all of (a species owned twice can fill both pads).
    static zarnoth::FusionItem* FusionRow() {
        engine::GameObject* content = Ui("MenuGui/experiments/selector/list/Viewport/Content");
        if (!content || !content->activeInHierarchy()) return nullptr;
        for (int i = 0; i < content->transform()->childCount(); ++i) {
            engine::GameObject* child = content->transform()->GetChild(i)->gameObject();
            auto* row = child->alive() ? child->GetComponent<zarnoth::FusionItem>() : nullptr;
            if (row && row->qnt > zarnoth::MixMachine::CountInSlots(row->_animal.get())) return row;
        }
        return nullptr;
    }

    // One wave of a single chicken on the desert, named "Arena", saved; then played.
    void MakeLevel() {
        OpenSandbox();
        AddLevel();
        FillSlot(0, static_cast<int>(zarnoth::animalName::chicken),
                 static_cast<int>(zarnoth::animalName::chicken));
        Choose(std::string(kMaker) + "map", static_cast<int>(zarnoth::PlacerStateType::desert));
        NameLevel("Arena");
        ClickMaker("save");
        Run(0.5f);
    }
    void PlayLevel() {
        ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Arena"));
        ASSERT_TRUE(Press("play"));
        ASSERT_TRUE(RunUntil([this] { return engine->activeSceneName() != "menu"; }, 30));
        FightToTheEnd();
    }
};

TEST_F(WholeGameTest, EverythingPlayedIsThereAgainAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(PlayUpToThePurchase());
    const int owned = Owned();
    const int beforeFusion = PersistenData::records().gameData->SP;
    ASSERT_NO_FATAL_FAILURE(Fuse());
    EXPECT_EQ(Owned(), owned - 1) << "two animals went in, one came out";
    EXPECT_EQ(PersistenData::records().gameData->SP, beforeFusion - 20);
    ASSERT_NO_FATAL_FAILURE(MakeLevel());
    ASSERT_EQ(Entries().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(PlayLevel());
    const Holdings played = Now();
    EXPECT_EQ(played.levels, std::vector<std::string>{"Arena"});
    EXPECT_EQ(played.sp, beforeFusion - 20) << "a sandbox battle pays nothing";
    for (const auto& message : CTools::state().ColorMessList)
        EXPECT_NE(message.mess, zarnoth::Language::saveFailed());

    ASSERT_TRUE(Click("MenuGui/MainMenu/quit"));
    Step();
    ASSERT_TRUE(Click("MenuGui/quitConfirm/box/yes"));
    ASSERT_TRUE(RunUntil([this] { return engine->quitRequested(); }, 3));
    Restart();
    ExpectSame(Now(), played, "after the restart");
    EXPECT_FALSE(Ui("chooseFirstArmy")) << "no first-army question for a player with animals";
    EXPECT_EQ(CTools::battle().deployedAnimals.size(), played.army.size())
        << "the army is in the garage";
    EXPECT_EQ(Ui("MenuGui/MainMenu/money/amount")->GetComponent<engine::Text>()->text(),
              std::to_string(played.sp));
    OpenSandbox();
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Label(Entries()[0], 0), "Arena");
}

TEST_F(WholeGameTest, AFolderTurnedReadOnlyHalfwayIsToldAndKeepsWhatWasSaved) {
    ASSERT_NO_FATAL_FAILURE(PlayUpToThePurchase());
    const Holdings saved = Now();
    const Files files = Snapshot();
    ModeBitsBind bind;
    if (!bind.ok()) GTEST_SKIP() << "running as root without the right to drop CAP_DAC_OVERRIDE";
    SetWritable(false);
    CTools::state().ColorMessList.clear();
    engine::Log::ClearCapture();

    ASSERT_NO_FATAL_FAILURE(Fuse());
    EXPECT_TRUE(Told(zarnoth::Language::saveFailed(), engine::Color::red()))
        << "the player is told the fusion was not saved";
    EXPECT_TRUE(engine::Log::Contains("the save was not written, the previous file is kept"));
    CTools::state().ColorMessList.clear();
    ASSERT_NO_FATAL_FAILURE(MakeLevel());
    EXPECT_TRUE(Told(zarnoth::Language::saveFailed(), engine::Color::red()))
        << "the player is told the level was not saved";
    EXPECT_TRUE(Shown("MenuGui/Sandbox/CustomLevel")) << "the maker stays open for another try";
    EXPECT_TRUE(Entries().empty()) << "the list holds only levels that are on disk";
    EXPECT_EQ(Snapshot(), files) << "nothing written before was changed";

    Restart();
    ExpectSame(Now(), saved, "a restart on the read-only folder");
    EXPECT_EQ(Snapshot(), files);
    SetWritable(true);
    Restart();
    ExpectSame(Now(), saved, "a restart once it can be written again");
}

// A new player of each first army wins day 1 with it alone, through the clicks and keys a
// player gives.
class DayOneTest : public WholeGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DayOneTest, ANewPlayerWinsItWithEachFirstArmy) {
    ASSERT_NO_FATAL_FAILURE(ChooseFirstArmy(GetParam()));
    ASSERT_NO_FATAL_FAILURE(WinDayOne());
}

INSTANTIATE_TEST_SUITE_P(EveryFirstArmy, DayOneTest,
                         ::testing::Values("fire", "water", "air", "rock"));

}  // namespace
}  // namespace menu_test
