#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "../input/BattleSceneFixture.h"
#include "CameraFakes.h"
#include "battle/UnitServices.h"
#include "camera/GameplayCamera.h"
#include "context/BattleSpeed.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "input/Player.h"

namespace zarnoth::input_test {
namespace {

using engine::KeyCode;
using engine::Vector3;

class GameplayCameraTest : public BattleSceneTest {
  protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        BattleState::Provide(&battle);
        engine::GameObject* go = MainCameraObject({0, 5, -20});
        camera = go->AddComponent<GameplayCamera>();
        camera->SetUnitOrders(&orders);
    }

    // The "Press TAB" hint was drawn in the last GUI pass.
    static bool HintShown() {
        for (const engine::OverlayItem& item : engine::GUI::Drawn())
            if (item.kind == engine::OverlayItem::Kind::Text &&
                item.text == *Language::GetText("tut_b3"))
                return true;
        return false;
    }

    // Frames of 1/60 s for `seconds` of game time at time scale 1.
    void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    // A wheel gesture: `notches` in each of `frames` frames, then the wheel rests.
    void ScrollGesture(float notches, int frames) {
        for (int i = 0; i < frames; ++i) {
            Keys().Scroll({0, notches});
            Step();
        }
        Step(4);
    }

    using AiSwitch = camera_test::RecordedOrders::AiSwitch;

    GameplayCamera* camera = nullptr;
    camera_test::FakeBattleState battle;
    camera_test::RecordedOrders orders;
    std::vector<AnimalBody*>& stops = orders.stops;
    std::vector<AiSwitch>& aiSwitches = orders.aiSwitches;
    std::vector<camera_test::RecordedOrders::Move>& moves = orders.moves;
};

TEST_F(GameplayCameraTest, CreatingTheCameraResetsTheBattleState) {
    Unit(factionType::enemy, {0, 0, 0});
    CTools::battle().fightStarted = true;
    ASSERT_FALSE(CTools::battle().aliveAnimals.empty());
    MainCameraObject({0, 0, 0})->AddComponent<GameplayCamera>();
    EXPECT_TRUE(CTools::battle().aliveAnimals.empty());
    EXPECT_FALSE(CTools::battle().fightStarted);
}

// The camera settles behind and above the unit it follows, farther for heavy units.
struct WeightCase {
    int weight;
    float behind;
    float above;
};
class FollowDistanceTest : public GameplayCameraTest,
                           public testing::WithParamInterface<WeightCase> {};

TEST_P(FollowDistanceTest, SettlesAtTheDistanceOfTheUnitsWeight) {
    AnimalBody* unit = Unit(factionType::ally, {3, 0, 4});
    SetWeight(*unit, GetParam().weight);
    Seconds(6);
    ASSERT_EQ(Player::animalSelected(), unit);  // picked by itself: the only ally
    const Vector3 offset = camera->transform()->position() - unit->transform()->position();
    const Vector3 back =
        Vector3{camera->transform()->forward().x, 0, camera->transform()->forward().z}.normalized();
    EXPECT_NEAR(Vector3::Dot(offset, back), -GetParam().behind, 1e-3f);
    EXPECT_NEAR(std::hypot(offset.x, offset.z), GetParam().behind, 1e-3f);
    EXPECT_NEAR(offset.y, GetParam().above, 1e-3f);
    EXPECT_NEAR(camera->GetComponent<engine::Camera>()->fieldOfView, 55, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Weights, FollowDistanceTest,
                         testing::Values(WeightCase{99, 3.5f, 1.85f}, WeightCase{100, 3.5f, 1.85f},
                                         WeightCase{250, 7, 3.7f}, WeightCase{450, 7, 3.7f}));

TEST_F(GameplayCameraTest, ScrollingSwitchesAllyOncePerGesture) {
    AnimalBody* a = Unit(factionType::ally, {0, 0, 0});
    Unit(factionType::enemy, {0, 0, 8});
    AnimalBody* b = Unit(factionType::ally, {2, 0, 0});
    AnimalBody* c = Unit(factionType::ally, {4, 0, 0});
    Step(3);
    ASSERT_EQ(Player::animalSelected(), a);

    ScrollGesture(3, 6);  // 0.3 per frame for six frames: one gesture
    EXPECT_EQ(Player::animalSelected(), b);
    ScrollGesture(3, 6);
    EXPECT_EQ(Player::animalSelected(), c);
    ScrollGesture(3, 2);  // past the last ally: back to the first
    EXPECT_EQ(Player::animalSelected(), a);
    ScrollGesture(-3, 6);  // down: the previous one, wrapping round
    EXPECT_EQ(Player::animalSelected(), c);
    ScrollGesture(1, 6);  // a slow scroll (0.1 a frame) does not switch
    EXPECT_EQ(Player::animalSelected(), c);

    Keys().TapKey(KeyCode::Tab);
    Step(3);
    EXPECT_EQ(Player::animalSelected(), a);
}

TEST_F(GameplayCameraTest, MarkingAndUnmarkingTheTarget) {
    AnimalBody* ally = Unit(factionType::ally, {0, 0, 0});
    AnimalBody* e1 = Unit(factionType::enemy, {0, 0, 6});
    AnimalBody* e2 = Unit(factionType::enemy, {2, 0, 6});
    Step(3);

    EXPECT_TRUE(camera->SetCurrentAnimalBody(e1));
    EXPECT_EQ(camera->currentAnimalBody.get(), e1);
    EXPECT_TRUE(Outlined(*e1));
    // Marking the marked enemy again unmarks it.
    EXPECT_FALSE(camera->SetCurrentAnimalBody(e1));
    EXPECT_EQ(camera->currentAnimalBody.get(), nullptr);
    EXPECT_FALSE(Outlined(*e1));
    // Marking an ally clears the mark.
    camera->SetCurrentAnimalBody(e2);
    camera->SetCurrentAnimalBody(ally);
    EXPECT_EQ(camera->currentAnimalBody.get(), nullptr);
    EXPECT_FALSE(Outlined(*e2));
    EXPECT_TRUE(Outlined(*ally));  // its outline is the selection's, left alone

    // The number keys walk the living enemies.
    Keys().TapKey(KeyCode::Alpha2);
    Step(3);
    EXPECT_EQ(camera->currentAnimalBody.get(), e1);
    Keys().TapKey(KeyCode::Alpha2);
    Step(3);
    EXPECT_EQ(camera->currentAnimalBody.get(), e2);
    Keys().TapKey(KeyCode::Alpha1);
    Step(3);
    EXPECT_EQ(camera->currentAnimalBody.get(), e1);

    // A dead target is dropped; a dead enemy cannot be marked.
    e1->currentpartlife = 0;
    Step(3);
    EXPECT_EQ(camera->currentAnimalBody.get(), nullptr);
    EXPECT_FALSE(camera->SetCurrentAnimalBody(e1) && camera->currentAnimalBody);

    // A unit hit by the player's unit becomes the target.
    camera->OnUnitHit(*e2, *ally);
    EXPECT_EQ(camera->currentAnimalBody.get(), e2);
    camera->OnUnitHit(*e2, *ally);  // hitting the target again keeps it
    EXPECT_EQ(camera->currentAnimalBody.get(), e2);
}

TEST_F(GameplayCameraTest, TakingOverAUnitAndLettingItGo) {
    AnimalBody* a = Unit(factionType::ally, {0, 0, 0});
    AnimalBody* b = Unit(factionType::ally, {3, 0, 0});
    Step(3);
    ASSERT_EQ(Player::animalSelected(), a);
    EXPECT_TRUE(Outlined(*a));
    EXPECT_TRUE(UnitServices::Get().IsPlayerUnit(*a));
    // Followed but not steered, the unit fights under its own AI, in the fight too.
    CTools::battle().fightStarted = true;
    Seconds(2);
    EXPECT_TRUE(aiSwitches.empty());
    EXPECT_TRUE(moves.empty());

    // Pushing the stick takes it over and runs it the way the camera looks.
    Keys().PressKey(KeyCode::W);
    Step(30);
    ASSERT_FALSE(aiSwitches.empty());
    EXPECT_EQ(aiSwitches.back().unit, a);
    EXPECT_FALSE(aiSwitches.back().on);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().unit, a);
    const Vector3 heading = moves.back().heading * Vector3::forward();
    const Vector3 look = camera->transform()->forward();
    EXPECT_EQ(moves.back().factor, 1);
    EXPECT_GT(Vector3::Dot(heading, Vector3{look.x, 0, look.z}.normalized()), 0.999f);
    EXPECT_NEAR(heading.y, 0, 1e-4f);
    Keys().ReleaseKey(KeyCode::W);
    // Let go, it stands for a moment in the player's hand, then its AI has it again.
    Seconds(1);
    EXPECT_FALSE(aiSwitches.back().on);
    EXPECT_EQ(moves.back().factor, 0);
    Seconds(1);
    ASSERT_EQ(aiSwitches.back().unit, a);
    EXPECT_TRUE(aiSwitches.back().on);
    const size_t movesLetGo = moves.size();
    Seconds(1);
    EXPECT_EQ(moves.size(), movesLetGo) << "the camera still moves the unit";
    // A bite takes it over too.
    Keys().TapKey(KeyCode::Space);
    Step(3);
    EXPECT_FALSE(aiSwitches.back().on);
    EXPECT_GT(moves.size(), movesLetGo);

    // Tab hands `a` back to its AI and follows `b`, which fights by itself until steered.
    stops.clear();
    aiSwitches.clear();
    moves.clear();
    Keys().TapKey(KeyCode::Tab);
    Step(3);
    ASSERT_EQ(Player::animalSelected(), b);
    // `a`, driven a moment ago, stops where the player left it; `b` goes on as its AI has it.
    EXPECT_NE(std::find(stops.begin(), stops.end(), a), stops.end());
    EXPECT_EQ(std::find(stops.begin(), stops.end(), b), stops.end());
    ASSERT_FALSE(aiSwitches.empty());
    EXPECT_EQ(aiSwitches.back().unit, a);
    EXPECT_TRUE(aiSwitches.back().on);
    EXPECT_TRUE(moves.empty());
    EXPECT_FALSE(Outlined(*a));
    EXPECT_TRUE(Outlined(*b));
    EXPECT_FALSE(UnitServices::Get().IsPlayerUnit(*a));
    EXPECT_TRUE(UnitServices::Get().IsPlayerUnit(*b));

    // With every ally gone the camera flies freely: W moves it along its flat forward.
    engine::Destroy(a->gameObject());
    engine::Destroy(b->gameObject());
    Step(2);
    ASSERT_EQ(Player::animalSelected(), nullptr);
    const Vector3 before = camera->transform()->position();
    Keys().PressKey(KeyCode::W);
    Step(60);
    const Vector3 moved = camera->transform()->position() - before;
    EXPECT_GT(moved.magnitude(), 5);
    EXPECT_NEAR(moved.y, 0, 1e-3f);
}

// The pointer is the camera's for mouse look while the player has a unit to drive, and
// free wherever the player points at something: in the pause and the panels that pause,
// while loading, at the result, in free flight and while Left Alt is held.
TEST_F(GameplayCameraTest, ThePointerIsCapturedWhileAUnitIsDrivenAndFreeOtherwise) {
    using engine::CursorLockMode;
    using engine::Input;
    AnimalBody* unit = Unit(factionType::ally, {0, 0, 0});
    CTools::battle().fightStarted = true;
    struct Case {
        const char* situation;
        std::function<void()> enter, leave;
        bool captured;
    };
    const Case cases[] = {
        {"driving a unit", [] {}, [] {}, true},
        {"paused", [] { CTools::setPauseLCLState(true); }, [] { CTools::setPauseLCLState(false); },
         false},
        {"loading", [] { ContextState::current().loadingState = true; },
         [] { ContextState::current().loadingState = false; }, false},
        {"Left Alt held", [this] { Keys().PressKey(KeyCode::LeftAlt); },
         [this] { Keys().ReleaseKey(KeyCode::LeftAlt); }, false},
        {"on autopilot", [] { GameplayCamera::driver().autopilot = true; },
         [] { GameplayCamera::driver().autopilot = false; }, false},
        {"the battle over", [this] { battle.ended = true; }, [this] { battle.ended = false; },
         false},
    };
    for (const Case& c : cases) {
        c.enter();
        Step(2);
        EXPECT_EQ(Input::cursorLockState() == CursorLockMode::Locked, c.captured) << c.situation;
        EXPECT_EQ(Input::cursorVisible(), !c.captured) << c.situation;
        c.leave();
        Step(2);
        EXPECT_EQ(Input::cursorLockState(), CursorLockMode::Locked) << "after " << c.situation;
    }
    // With no ally left the camera flies freely, and the pointer is free.
    engine::Destroy(unit->gameObject());
    Step(2);
    ASSERT_EQ(Player::animalSelected(), nullptr);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(Input::cursorVisible());
    // A captured pointer leaves the battle with its camera.
    Unit(factionType::ally, {0, 0, 0});
    Seconds(1);
    ASSERT_EQ(Input::cursorLockState(), CursorLockMode::Locked);
    engine::Destroy(camera->gameObject());
    Step(2);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(Input::cursorVisible());
}

TEST_F(GameplayCameraTest, FreeFlightWheelChangesTheFieldOfViewWithoutLimit) {
    Step(2);
    for (int i = 0; i < 40; ++i) {
        Keys().Scroll({0, -10});  // one notch down a frame: -1 on the wheel axis
        Step();
    }
    EXPECT_GT(camera->targetFieldOfView, 300);
    EXPECT_GT(camera->GetComponent<engine::Camera>()->fieldOfView, 100);
}

TEST_F(GameplayCameraTest, AKnockedOverUnitGetsASlowMotionCloseUp) {
    AnimalBody* unit = Unit(factionType::ally, {0, 0, 0});
    Seconds(2);
    ASSERT_EQ(Player::animalSelected(), unit);
    const Vector3 followPosition = camera->transform()->position();
    engine::Camera* lens = camera->GetComponent<engine::Camera>();

    unit->LifeState = LifeStateType::ragdolled;
    Step(3);
    EXPECT_TRUE(camera->restorePending);
    EXPECT_NEAR(engine::Time::timeScale(), 0.3f, 0.05f);
    // The lens eases once in the step that cuts to the shot, then holds.
    const float fov = lens->fieldOfView;
    EXPECT_GE(fov, 40);
    EXPECT_LT(fov, 50);
    EXPECT_GE(camera->shotRoll, -15);
    EXPECT_LE(camera->shotRoll, 15);
    Step(20);
    // The shot keeps its own lens and stands where it was placed.
    EXPECT_EQ(lens->fieldOfView, fov);
    EXPECT_EQ(camera->transform()->position(), camera->shotPosition);

    // The unit gets up: the camera goes back to where it was and follows again.
    unit->LifeState = LifeStateType::animated;
    Step(3);
    EXPECT_FALSE(camera->restorePending);
    EXPECT_LT(Vector3::Distance(camera->transform()->position(), followPosition), 0.5f);
}

// The "Press TAB" hint reads at a glance: big enough at 1280x720 and larger on larger
// screens, low in the middle on a plate of its own, drawn over the enemies' names and
// markers, inside the screen.
TEST_F(GameplayCameraTest, TheHintIsLegibleAndClearOfTheUnitsLabels) {
    AnimalBody* unit = Unit(factionType::ally, {0, 0, 0});
    for (float x : {-1.0f, 0.0f, 1.0f}) Unit(factionType::enemy, {x, 0, 1.5f});
    Seconds(2);
    ASSERT_EQ(Player::animalSelected(), unit);
    unit->LifeState = LifeStateType::ragdolled;
    Step(3);
    ASSERT_TRUE(camera->restorePending);
    const std::string& text = *Language::GetText("tut_b3");
    const std::vector<engine::OverlayItem>& drawn = engine::GUI::Drawn();
    const auto hint = std::find_if(drawn.rbegin(), drawn.rend(), [&](const auto& item) {
        return item.kind == engine::OverlayItem::Kind::Text && item.text == text;
    });
    ASSERT_NE(hint, drawn.rend());
    EXPECT_GE(hint->fontSize, 24);
    EXPECT_GT(hint->rect.y, 360) << "low on the screen";
    // Its plate is under it, and no marker of the units' is drawn after it.
    const auto plate = std::find_if(hint + 1, drawn.rend(), [&](const auto& item) {
        return item.kind == engine::OverlayItem::Kind::Box && item.rect == hint->rect &&
               item.color.a > 0.8f;
    });
    EXPECT_NE(plate, drawn.rend());
    for (auto it = drawn.rbegin(); it != hint; ++it)
        EXPECT_NE(it->kind, engine::OverlayItem::Kind::Texture) << "a marker over the hint";

    // On larger screens the hint grows and stays on them, at every shape.
    struct Size {
        float width, height;
        int leastFont;
    };
    for (const Size size : {Size{1280, 720, 24}, Size{1920, 1080, 36}, Size{2560, 1440, 48},
                            Size{2560, 1080, 36}, Size{1024, 768, 24}, Size{800, 600, 24}}) {
        const GameplayCamera::HintPlace place =
            GameplayCamera::PlaceHint(text, size.width, size.height);
        EXPECT_GE(place.fontSize, size.leastFont) << size.width << "x" << size.height;
        EXPECT_GT(place.plate.y, size.height / 2) << size.width << "x" << size.height;
        EXPECT_LE(place.plate.y + place.plate.height, size.height);
        EXPECT_GE(place.plate.x, 0);
        EXPECT_LE(place.plate.x + place.plate.width, size.width);
        EXPECT_GE(place.plate.width,
                  engine::Overlay::MeasureText(text, static_cast<float>(place.fontSize)).x)
            << "the text is wider than its plate at " << size.width;
    }
}

// In a close-up a label or bar that would cover the subject moves off it, over it where
// there is room and under it where there is none; one clear of it stays.
TEST(GameplayCameraLabels, CloseUpLabelsKeepClearOfTheSubject) {
    const engine::Rect middle{500, 200, 300, 300}, high{500, 10, 300, 490};
    struct Case {
        const char* what;
        engine::Rect shot, label, placed;
    };
    const Case cases[] = {
        {"beside it", middle, {200, 300, 150, 20}, {200, 300, 150, 20}},
        {"touching its left edge", middle, {350, 300, 150, 20}, {350, 300, 150, 20}},
        {"on it", middle, {600, 300, 150, 20}, {600, 176, 150, 20}},
        {"across its top edge", middle, {450, 190, 150, 41}, {450, 155, 150, 41}},
        {"on it with no room over it", high, {600, 300, 150, 20}, {600, 504, 150, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GameplayCamera::ClearOfShot(c.label, c.shot), c.placed);
    }
}

// The keys and buttons that make the driven unit attack, and the ones that take over the
// next ally.
TEST_F(GameplayCameraTest, AttackAndChangeRoleKeysReachTheDrivenUnit) {
    AnimalBody* a = Unit(factionType::ally, {0, 0, 0});
    AnimalBody* b = Unit(factionType::ally, {3, 0, 0});
    Unit(factionType::enemy, {0, 0, 12});
    Step(3);
    ASSERT_EQ(Player::animalSelected(), a);
    Keys().ConnectGamepad();
    // Before the fight nobody attacks.
    Keys().TapKey(KeyCode::Space);
    Step(3);
    EXPECT_TRUE(orders.attacks.empty());

    CTools::battle().fightStarted = true;
    for (KeyCode key : {KeyCode::Space, KeyCode::GamepadX, KeyCode::Mouse0}) {
        orders.attacks.clear();
        Keys().TapKey(key);
        Step(3);
        EXPECT_EQ(orders.attacks, std::vector<AnimalBody*>{a}) << engine::KeyName(key);
    }
    // With the pointer freed (Left Alt held), a click on a control of the UI is the
    // control's.
    orders.attacks.clear();
    Keys().PressKey(KeyCode::LeftAlt);
    engine::GameObject* button =
        engine::UiFactory::CreateButton("button", CTools::canvas()->transform());
    button->GetComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    Keys().MovePointerTo({640, 360});
    Step();
    Keys().TapKey(KeyCode::Mouse0);
    Step(3);
    EXPECT_TRUE(orders.attacks.empty());
    Keys().ReleaseKey(KeyCode::LeftAlt);

    for (auto [key, next] : {std::pair{KeyCode::Tab, b}, std::pair{KeyCode::GamepadDpadRight, a}}) {
        Keys().TapKey(key);
        Step(3);
        EXPECT_EQ(Player::animalSelected(), next) << engine::KeyName(key);
    }
}

// After the result the camera holds its shot: no new close-up, no slow motion, and
// without a unit to look at it stays where it is instead of flying off.
TEST_F(GameplayCameraTest, OnceTheBattleIsOverTheCameraHoldsItsShot) {
    AnimalBody* unit = Unit(factionType::ally, {0, 0, 0});
    CTools::battle().fightStarted = true;
    Seconds(2);
    ASSERT_EQ(Player::animalSelected(), unit);
    unit->LifeState = LifeStateType::ragdolled;
    Step(3);
    ASSERT_TRUE(camera->restorePending);
    EXPECT_TRUE(HintShown());
    const float firstShotEnd = camera->shotEndTime;
    battle.ended = true;
    Step(2);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the slow motion went on";
    // Long past the first shot's end, the camera is still on it; the result panel has the
    // screen, without the hint behind it.
    Seconds(10);
    EXPECT_EQ(camera->shotEndTime, firstShotEnd) << "a new close-up";
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(camera->transform()->position(), camera->shotPosition);

    // The unit is gone: the view stays, it does not fly freely with the keys.
    engine::Destroy(unit->gameObject());
    Step(2);
    const Vector3 held = camera->transform()->position();
    const Vector3 look = camera->transform()->forward();
    Keys().PressKey(KeyCode::W);
    Seconds(2);
    EXPECT_EQ(camera->transform()->position(), held);
    EXPECT_GT(Vector3::Dot(camera->transform()->forward(), look), 0.99f) << "the sway drifts";
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Fast-forward no longer runs.
    Keys().TapKey(KeyCode::F);
    Step(2);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(BattleSpeed::factor(), 1);
}

TEST_F(GameplayCameraTest, FastForwardCyclesTheSpeedAndCloseUpsAndPauseComeBackToIt) {
    AnimalBody* unit = Unit(factionType::ally, {0, 0, 0});
    CTools::battle().fightStarted = true;
    Step(3);
    Keys().ConnectGamepad();
    const float cycle[] = {2, 4, 1, 2};
    for (size_t i = 0; i < std::size(cycle); ++i) {
        Keys().TapKey(i % 2 ? KeyCode::GamepadY : KeyCode::F);
        Step(2);
        EXPECT_EQ(engine::Time::timeScale(), cycle[i]) << i;
    }
    // A close-up runs at its own rate, then the battle goes on at ×2.
    unit->LifeState = LifeStateType::ragdolled;
    Step(3);
    EXPECT_NEAR(engine::Time::timeScale(), 0.3f, 0.05f);
    Run(2);
    EXPECT_EQ(engine::Time::timeScale(), 2);
    // Pausing goes back to ×1.
    CTools::setPauseLCLState(true);
    CTools::setPauseLCLState(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(BattleSpeed::factor(), 1);
}

// The simulator has nobody at the controls: the followed unit keeps its AI, and after
// its close-up the camera follows the next ally.
TEST_F(GameplayCameraTest, OnAutopilotTheFollowedUnitFightsOnItsOwnAndTheCameraMovesOn) {
    GameplayCamera::driver().autopilot = true;
    AnimalBody* a = Unit(factionType::ally, {0, 0, 0});
    AnimalBody* b = Unit(factionType::ally, {3, 0, 0});
    CTools::battle().fightStarted = true;
    Seconds(1);
    ASSERT_EQ(Player::animalSelected(), a);
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(std::none_of(aiSwitches.begin(), aiSwitches.end(),
                             [](const AiSwitch& s) { return !s.on; }));

    a->LifeState = LifeStateType::ragdolled;
    Step(3);
    EXPECT_TRUE(camera->restorePending);
    ASSERT_EQ(Player::animalSelected(), a);
    // 3.3 s of game time, part of it in slow motion.
    Seconds(5);
    EXPECT_EQ(Player::animalSelected(), b);
    EXPECT_TRUE(moves.empty());
}

}  // namespace
}  // namespace zarnoth::input_test
