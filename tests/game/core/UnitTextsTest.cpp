#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../input/BattleSceneFixture.h"
#include "engine/gui/GUI.h"

namespace zarnoth::input_test {
namespace {

using engine::Vector3;

// The texts drawn in the last GUI pass that read `text`.
std::vector<engine::OverlayItem> Drawn(const std::string& text) {
    std::vector<engine::OverlayItem> found;
    for (const engine::OverlayItem& item : engine::GUI::Drawn())
        if (item.kind == engine::OverlayItem::Kind::Text && item.text == text)
            found.push_back(item);
    return found;
}

class UnitTextsTest : public BattleSceneTest {};

// A kill text floats over sand or snow as readably as over grass: it has a dark rim all round,
// two pixels wide, fading with it.
TEST_F(UnitTextsTest, AFloatingTextHasADarkRimAllRound) {
    MainCameraObject({0, 1.5f, -6});
    AnimalBody* unit = Unit(factionType::enemy, {0, 0, 0});
    const std::string text = "Wolf has bitten Wolf";
    unit->AddKillText(text, 17);
    Step();
    const std::vector<engine::OverlayItem> items = Drawn(text);
    ASSERT_EQ(items.size(), 9u);
    const engine::OverlayItem& shown = items.back();
    EXPECT_EQ(shown.color.r, unit->GetSubColorByFactionType().r);
    std::set<std::pair<float, float>> offsets;
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        const engine::OverlayItem& rim = items[i];
        EXPECT_EQ(rim.color.r + rim.color.g + rim.color.b, 0) << i;
        EXPECT_GT(rim.color.a, 0.5f) << i;
        const float dx = rim.rect.x - shown.rect.x, dy = rim.rect.y - shown.rect.y;
        EXPECT_EQ(std::max(std::abs(dx), std::abs(dy)), 2) << i;
        offsets.emplace(dx, dy);
    }
    EXPECT_EQ(offsets.size(), 8u) << "one rim a direction";
}

}  // namespace
}  // namespace zarnoth::input_test
