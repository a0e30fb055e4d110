/*
 * Checks small stand-alone helpers: the choice of spawn effect by element, random enumeration
 * values, the in-front-of-camera test and the MD5 text form. They have no common flow, but the
 * random picks draw from the session's CTools::RNG(), so a repeatable result needs a seed set
 * first.
 */
#include <gtest/gtest.h>

#include <set>

#include "ContextFixture.h"
#include "core/EnumValues.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"

namespace {

using zarnoth::CTools;
using zarnoth::MaterialType;

class UtilitiesTest : public context_test::ContextTest {};

TEST_F(UtilitiesTest, SpawnEffectsByElementWithFireForAnyOther) {
    // The builders are empty because the templates are never spawned here; the test compares only
    // their addresses.
    engine::Template fire("fire", [](engine::GameObject&) {});
    engine::Template water("water", [](engine::GameObject&) {});
    engine::Template air("air", [](engine::GameObject&) {});
    engine::Template rock("rock", [](engine::GameObject&) {});
    CTools& c = Context();
    c.spawnEffectFire = &fire;
    c.spawnEffectWater = &water;
    c.spawnEffectAir = &air;
    c.spawnEffectRock = &rock;
    // Besides the four elements, `none` and the out-of-range value 9 must fall back to fire.
    const std::pair<MaterialType, const engine::Template*> cases[] = {
        {MaterialType::none, &fire},   {MaterialType::fire, &fire},
        {MaterialType::water, &water}, {MaterialType::air, &air},
        {MaterialType::rock, &rock},   {static_cast<MaterialType>(9), &fire}};
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(c.GetSpawnEffectByMaterialType(type), expected) << static_cast<int>(type);
}

TEST_F(UtilitiesTest, RandomEnumerationValuesCoverTheTypeAndFollowTheSeed) {
    std::set<zarnoth::PlacerStateType> maps;
    // Many draws make it practically certain that each value turns up; a set ignores repeats, so
    // its size is the number of different values seen.
    for (int i = 0; i < 400; ++i) maps.insert(zarnoth::ConvertToT<zarnoth::PlacerStateType>());
    EXPECT_EQ(maps.size(), static_cast<size_t>(zarnoth::placerStateTypeCount));
    std::set<MaterialType> elements;
    for (int i = 0; i < 100; ++i) elements.insert(zarnoth::ConvertToT<MaterialType>());
    EXPECT_EQ(elements.size(), 5u);

    CTools::RNG().Seed(7);
    const auto a = zarnoth::ConvertToT<zarnoth::ArmyPlaceType>();
    const auto b = zarnoth::ConvertToT<zarnoth::InvertType>();
    // Reseeding restarts the stream, so the same types asked for in the same order must give the
    // same values.
    CTools::RNG().Seed(7);
    EXPECT_EQ(zarnoth::ConvertToT<zarnoth::ArmyPlaceType>(), a);
    EXPECT_EQ(zarnoth::ConvertToT<zarnoth::InvertType>(), b);
}

TEST_F(UtilitiesTest, APointIsInFrontWhenItsCameraDepthIsPositive) {
    // Without a main camera no point counts as in front.
    EXPECT_FALSE(CTools::InverseTransformPoint({0, 0, 5}));
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->AddComponent<engine::Camera>();
    // The camera looks along +z from -10, so depth is z + 10. Depth 15 and 1 are in front, even
    // far off to the side at x 100; 0 and -10 are not.
    go->transform()->SetPosition({0, 0, -10});
    EXPECT_TRUE(CTools::InverseTransformPoint({0, 0, 5}));
    EXPECT_TRUE(CTools::InverseTransformPoint({100, 50, -9}));
    EXPECT_FALSE(CTools::InverseTransformPoint({0, 0, -10}));
    EXPECT_FALSE(CTools::InverseTransformPoint({0, 0, -20}));
}

TEST_F(UtilitiesTest, Md5IsUpperCaseHex) {
    EXPECT_EQ(CTools::Getmd5("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

}  // namespace
