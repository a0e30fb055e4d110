/*
 * Tests the show in which a new animal comes out of a crate, and the sizing of a scroll list's
 * content. The fixture builds the box under an anchor; NewAnimal puts a merged animal into it, and
 * Show steps the Born coroutine to its end, with or without the skip key held. The tests then read
 * the clip, sounds and rumble that the show leaves behind. The final test doesn't touch the box
 * and only needs the fixture's canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ArmyFixture.h"
#include "army/AnimalBox.h"
#include "army/ContentExpander.h"
#include "battle/SpeciesUnits.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "input/GamepadRumble.h"

namespace army_test {
namespace {

using zarnoth::AnimalBody;
using zarnoth::AnimalBox;

class AnimalBoxTest : public ArmyTest {
  protected:
    void SetUp() override {
        ArmyTest::SetUp();
        engine::GameObject* anchor = engine::GameObject::Create("AnimalBoxAnchor");
        anchor->transform()->SetPositionAndRotation({16, 0, 8},
                                                    engine::Quaternion::Euler(0, -90, 0));
        box = zarnoth::BuildAnimalBox(anchor->transform());
        engine::GameObject::Create("rumble")->AddComponent<zarnoth::GamepadRumble>();
    }

    // Init is given no box, so the one built in SetUp has to exist before this is called.
    static AnimalBody* NewAnimal() {
        engine::GameObject* go = zarnoth::SpeciesUnits::MegerAnimal(kDeer, kCrow);
        AnimalBox::Init(go);
        return go->GetComponent<AnimalBody>();
    }
    // Returns the playing state of the animation's own clip, found by the clip's name. Time and
    // speed are read from this state after the show.
    engine::AnimationState* OpenClip() const {
        auto* animation = box->boxModel()->GetComponent<engine::Animation>();
        return animation->GetState(animation->clip()->name());
    }
    // Runs the show, holding the skip input from `skipAt` seconds on (never when negative).
    engine::RoutineHandle Show(AnimalBody& unit, float skipAt, float& endedAfter) {
        const float start = engine::Time::time();
        engine::RoutineHandle show = box->StartCoroutine(box->Born(unit));
        bool held = false;
        // The 10 second cap keeps a show that never finishes from hanging the test; the check on
        // endedAfter then fails instead.
        while (show.running() && engine::Time::time() - start < 10) {
            // The key goes down once, before the Step, so the coming frame already sees it, and
            // stays down until the loop ends. With skipAt at 0 it is held from the very first
            // frame.
            if (!held && skipAt >= 0 && engine::Time::time() - start >= skipAt) {
                runtime.scripted->PressKey(engine::KeyCode::Space);
                held = true;
            }
            Step();
        }
        // Released here so that the held key doesn't carry over into whatever the test does next.
        if (held) runtime.scripted->ReleaseKey(engine::KeyCode::Space);
        endedAfter = engine::Time::time() - start;
        return show;
    }

    AnimalBox* box = nullptr;
};

TEST_F(AnimalBoxTest, TheBoxWaitsHiddenWithItsViewInFront) {
    EXPECT_EQ(AnimalBox::box().instance, box);
    ASSERT_NE(box->boxModel(), nullptr);
    EXPECT_FALSE(box->boxModel()->activeSelf());
    ASSERT_TRUE(box->cameraPos && box->output_animal_pos);
    // The view looks at the place where the animal stands.
    const engine::Vector3 toAnimal =
        box->output_animal_pos->position() - box->cameraPos->position();
    // A dot product above 0.97 between unit vectors means the animal lies within about 14 degrees
    // of the view's centre line.
    EXPECT_GT(engine::Vector3::Dot(toAnimal.normalized(), box->cameraPos->forward()), 0.97f);
}

TEST_F(AnimalBoxTest, AnAnimalPutInTheBoxReplacesTheOneBefore) {
    AnimalBody* first = NewAnimal();
    Step();
    AnimalBody* second = NewAnimal();
    // The first animal is asked before another Step, so the replacement has to take effect at
    // once. The Rigidbody and the child count are looked at a frame later.
    EXPECT_FALSE(first->alive());
    EXPECT_EQ(second->transform()->parent(), box->output_animal_pos.get());
    EXPECT_NEAR(second->transform()->localPosition().magnitude(), 0, 1e-5f);
    EXPECT_FALSE(second->AlreadyEnable);
    Step();
    EXPECT_EQ(second->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(box->output_animal_pos->childCount(), 1);

    AnimalBox::Hide();
    Step();
    EXPECT_EQ(box->output_animal_pos->childCount(), 0);
}

TEST_F(AnimalBoxTest, TheShowPlaysTheClipAndLeavesTheBoxOpen) {
    AnimalBody* unit = NewAnimal();
    Step();
    // The count is compared with its value before the show, so rumbles from earlier do not matter.
    const int rumbles = engine::Input::rumbleCount();
    float endedAfter = 0;
    Show(*unit, -1, endedAfter);
    engine::AnimationState* clip = OpenClip();
    EXPECT_NEAR(endedAfter, clip->length(), 0.05f);
    EXPECT_TRUE(box->boxModel()->activeSelf());
    // The clip is parked 0.06 s before its end with speed 0, which holds the crate in its open
    // pose after the coroutine has finished.
    EXPECT_NEAR(clip->time(), clip->length() - 0.06f, 1e-4f);
    EXPECT_EQ(clip->speed(), 0);
    EXPECT_FALSE(box->boxModel()->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(zarnoth::CTools::effectsSource()->isPlaying());  // played through: no skip sound
    ASSERT_EQ(engine::Input::rumbleCount(), rumbles + 1);
    EXPECT_EQ(engine::Input::lastRumble().highFrequency, 1);
    EXPECT_FLOAT_EQ(engine::Input::lastRumble().seconds, 0.2f);
    // Hiding closes the show; the next one opens the crate from the start.
    AnimalBox::Hide();
    EXPECT_FALSE(box->boxModel()->activeSelf());
}

// Skipping works only after the first 1.5 s, and is heard when it cuts off more than 1.5 s.
struct SkipCase {
    float holdAt;
    float endsAfter;
    bool heard;
};
// Reuses the box fixture and runs the skip test once for each SkipCase.
class BoxSkipTest : public AnimalBoxTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(BoxSkipTest, HoldingSkipEndsTheShow) {
    AnimalBody* unit = NewAnimal();
    Step();
    float endedAfter = 0;
    Show(*unit, GetParam().holdAt, endedAfter);
    EXPECT_NEAR(endedAfter, GetParam().endsAfter, 0.05f);
    EXPECT_EQ(zarnoth::CTools::effectsSource()->isPlaying(), GetParam().heard);
    engine::AnimationState* clip = OpenClip();
    EXPECT_NEAR(clip->time(), clip->length() - 0.06f, 1e-4f);  // the end pose at once
}

// Holding from 0 or from 1.0 ends the show at 1.5 s either way, as skipping isn't accepted
// earlier; holding from 2.5 ends it at once. For the sound to be heard at 1.5 s but not at 2.5 s,
// the clip has to last more than 3 s and no more than about 4 s.
INSTANTIATE_TEST_SUITE_P(Skip, BoxSkipTest,
                         testing::Values(SkipCase{0, 1.5f, true}, SkipCase{1.0f, 1.5f, true},
                                         SkipCase{2.5f, 2.5f, false}));

// --- the list content -------------------------------------------------------------------

TEST_F(AnimalBoxTest, TheListContentGrowsToItsShownRows) {
    using Direction = zarnoth::ContentExpander::ExpandDirection;
    // Each direction is paired with the child index of its scrollbar in the created scroll view: 1
    // for the horizontal axis, 2 for the vertical one.
    for (auto [direction, bar] : {std::pair{Direction::axisX, 1}, std::pair{Direction::axisY, 2}}) {
        engine::GameObject* view =
            engine::UiFactory::CreateScrollRect("list", zarnoth::CTools::canvas()->transform());
        engine::RectTransform* content = view->GetComponent<engine::ScrollRect>()->content();
        auto* scrollbar =
            view->transform()->GetChild(bar)->gameObject()->GetComponent<engine::Scrollbar>();
        // Starts away from 0 so that the final check proves the expander moved the bar back.
        scrollbar->SetValue(0.7f);
        content->SetSizeDelta({50, 60});
        // The third of the four rows is inactive and must not count towards the length.
        for (int i = 0; i < 4; ++i)
            engine::UiFactory::CreateElement("row", content->transform())->SetActive(i != 2);
        // The content is switched off while the expander is added, so its direction and element
        // size are set before it first becomes active.
        content->gameObject()->SetActive(false);
        auto* expander = content->gameObject()->AddComponent<zarnoth::ContentExpander>();
        expander->contentExpandDirection = direction;
        expander->elementSize = 120;
        content->gameObject()->SetActive(true);
        // Three shown rows of 120 make 360, and the expander adds 12 more. The other axis keeps
        // the size set above, 50 or 60.
        const engine::Vector2 expected =
            direction == Direction::axisX ? engine::Vector2{372, 60} : engine::Vector2{50, 372};
        EXPECT_NEAR(content->sizeDelta().x, expected.x, 1e-3f);
        EXPECT_NEAR(content->sizeDelta().y, expected.y, 1e-3f);
        EXPECT_EQ(scrollbar->value(), 0);
    }
}

}  // namespace
}  // namespace army_test
