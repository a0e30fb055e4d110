/*
 * Checks the army weight gauge by building it from a small layout string, changing the shared list
 * of deployed animals and reading back the text, colour and needle angle. The helpers that fill
 * the list raise no event, so each test raises it before looking at the result. The needle turns
 * over several frames, so its checks also step the engine. The health text is tested apart, with a
 * real unit whose faction and life are changed in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "ArmyFixture.h"
#include "army/WeightMeter.h"
#include "core/EventManager.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"

namespace army_test {
namespace {

using zarnoth::CTools;
using zarnoth::WeightMeter;

// A pure deer of body mass 166 weighs 165 kg (107 + 58), so three weigh 495; a pure crow
// of body mass 7 weighs 6 kg (4 + 2), of body mass 6 it weighs 5 kg (3 + 2).
constexpr int kDeerMass = 166;

// The gauge as a layout builds it: needle, weight text, army health text.
class WeightMeterTest : public ArmyTest {
  protected:
    void SetUp() override {
        ArmyTest::SetUp();
        WeightMeter::RegisterLayoutComponent();
        army_test::SetSpeciesMass(kDeer, kDeerMass);
        const engine::UiLayoutResult ui = engine::UiLayout::LoadString(
            R"({"format": 1, "root": {"name": "GaugeCanvas", "type": "Canvas", "children": [
                 {"name": "weight", "components": [{"type": "WeightMeter"}], "children": [
                   {"name": "needle", "type": "Image"},
                   {"name": "weightText", "type": "Text", "text": "authored"},
                   {"name": "armyHealth", "type": "Text", "text": "authored"}]}]}})",
            "gauge.json");
        ASSERT_TRUE(ui) << ui.error;
        engine::Transform* element = ui.root->transform()->Find("weight");
        ASSERT_NE(element, nullptr);
        gauge = element->gameObject()->GetComponent<WeightMeter>();
        ASSERT_NE(gauge, nullptr);
    }

    // Entries go straight into the list with a null object, since these tests need only the body
    // and head species. Nothing is raised here, so Update must follow.
    static void Deploy(int body, int head, int count = 1) {
        for (int i = 0; i < count; ++i)
            CTools::battle().deployedAnimals.emplace_back(nullptr, body, head, engine::Vector3{});
    }
    static void Update() { zarnoth::EventManager::Raise(&zarnoth::EventManager::weightUpdated); }

    // The index is the order of the children in the layout string: 0 is the needle, 1 the weight
    // text, 2 the health text. Reordering them there breaks these getters.
    engine::Text* Part(int index) const {
        return gauge->transform()->GetChild(index)->gameObject()->GetComponent<engine::Text>();
    }
    engine::Text* WeightText() const { return Part(1); }
    engine::Text* HealthText() const { return Part(2); }
    // How far the tip of a unit needle, turned `degrees` clockwise from the empty mark,
    // lies from where it points now.
    float NeedleOff(float degrees) const {
        const engine::Vector3 tip =
            gauge->transform()->GetChild(0)->localRotation() * engine::Vector3::right();
        // Clockwise is negative about Z, hence the minus. The result is a chord: 0.1 is about 5.7
        // degrees, and 1e-3 about 0.06.
        const float radians = -degrees * engine::Mathf::Deg2Rad;
        return engine::Vector3::Distance(tip, {std::cos(radians), std::sin(radians), 0});
    }

    WeightMeter* gauge = nullptr;
};

struct LimitCase {
    int crowMass;
    const char* text;
    bool red;
};
// GoogleTest finds this by argument type when it prints a parameter, so it has to stay in the
// namespace of LimitCase.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.text;
}
class WeightMeterLimitTest : public WeightMeterTest,
                             public testing::WithParamInterface<LimitCase> {};

TEST_P(WeightMeterLimitTest, TheWeightTextTurnsRedOnlyAboveTheLimit) {
    EXPECT_EQ(WeightText()->text(), "") << "cleared when the gauge is set up";
    EXPECT_FALSE(HealthText()->gameObject()->activeSelf());

    army_test::SetSpeciesMass(kCrow, GetParam().crowMass);
    Deploy(kDeer, kDeer, 3);
    Deploy(kCrow, kCrow);
    Update();
    EXPECT_EQ(WeightText()->text(), GetParam().text);
    EXPECT_EQ(WeightText()->color, GetParam().red ? engine::Color::red() : engine::Color::white());
}

// Three deer give 495 kg. The crow of mass 6 adds 5 and lands exactly on 500, which is still
// allowed; mass 7 adds 6 and gives 501.
INSTANTIATE_TEST_SUITE_P(Limit, WeightMeterLimitTest,
                         testing::Values(LimitCase{6, "500/500kg", false},
                                         LimitCase{7, "501/500kg", true}));

TEST_F(WeightMeterTest, TheNeedleEasesToItsShareOfTheLimitAndStopsAtTheEnd) {
    Deploy(kDeer, kDeer, 4);  // 660 kg
    Update();
    Step();
    EXPECT_GT(NeedleOff(0), 0.1f) << "it has started to turn";
    EXPECT_GT(NeedleOff(180), 0.1f) << "it eases rather than jumps";

    // 660 of 500 kg would be 237.6 degrees, so the needle has to be held at 180.
    Run(3);
    EXPECT_LT(NeedleOff(180), 1e-3f);
    Deploy(kDeer, kDeer, 4);  // far above the limit
    Update();
    Run(3);
    EXPECT_LT(NeedleOff(180), 1e-3f) << "pinned at the end of the dial";
    EXPECT_LE(gauge->displayedAngle, 180.0f);

    // 165 / 500 of the half circle is 59.4 degrees; the needle has to leave the stop and turn
    // back.
    CTools::battle().deployedAnimals.clear();
    Deploy(kDeer, kDeer);  // 165 kg of 500
    Update();
    Run(3);
    EXPECT_LT(NeedleOff(165.0f / 500.0f * 180.0f), 1e-3f);
}

TEST_F(WeightMeterTest, TheHealthTextCountsOnlyLivingAllies) {
    engine::GameObject* made = CTools::MegerAnimal(kDeer, kDeer);
    ASSERT_NE(made, nullptr);
    zarnoth::AnimalBody* ally = made->GetComponent<zarnoth::AnimalBody>();
    ASSERT_NE(ally, nullptr);
    ally->Setfaction(factionType::ally);
    ASSERT_GT(ally->currentpartlife, 0);
    Update();
    EXPECT_TRUE(HealthText()->gameObject()->activeSelf());
    EXPECT_EQ(HealthText()->text(),
              zarnoth::Language::armyHealth() + ": " + std::to_string(ally->currentpartlife));

    ally->Setfaction(factionType::enemy);
    Update();
    EXPECT_FALSE(HealthText()->gameObject()->activeSelf()) << "enemies are not the army";

    ally->Setfaction(factionType::ally);
    // Life is zeroed directly and the faction is ally again, so only the missing life can hide the
    // text.
    ally->currentpartlife = 0;
    Update();
    EXPECT_FALSE(HealthText()->gameObject()->activeSelf()) << "a fallen army has no health";
}

TEST_F(WeightMeterTest, AHiddenGaugeStopsListening) {
    Deploy(kDeer, kDeer);
    Update();
    ASSERT_EQ(WeightText()->text(), "165/500kg");

    gauge->gameObject()->SetActive(false);
    // The three extra deer make 660 kg, over the limit, so a gauge that still listened would
    // change its text, colour and weight.
    Deploy(kDeer, kDeer, 3);
    Update();
    EXPECT_EQ(WeightText()->text(), "165/500kg");
    EXPECT_EQ(WeightText()->color, engine::Color::white());
    EXPECT_EQ(gauge->weight, 165);

    gauge->gameObject()->SetActive(true);
    Update();
    EXPECT_EQ(WeightText()->text(), "660/500kg");
    EXPECT_EQ(WeightText()->color, engine::Color::red());
}

}  // namespace
}  // namespace army_test
