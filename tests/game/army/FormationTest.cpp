/*
 * Checks where a formation puts each unit, as an offset on the ground that depends on the
 * formation, the unit's index and the army's size. GetFormationPosition is static and is called
 * without an engine or a scene. Fixed formations are compared with worked numbers, while the
 * scattered ones are only held to their bounds and to whole numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "army/AnimalPlacer.h"

namespace {

using zarnoth::AnimalPlacer;
using zarnoth::ArmyPlaceType;

// One expected place: `index` counts from 0 and stays below `count`. The height is not listed,
// since it must be 0 in every case.
struct FormationCase {
    ArmyPlaceType type;
    int index;
    int count;
    float x;
    float z;
};

std::string Describe(const FormationCase& c) {
    return "type " + std::to_string(static_cast<int>(c.type)) + ", unit " +
           std::to_string(c.index) + " of " + std::to_string(c.count);
}

TEST(FormationTest, WorkedValues) {
    // With rows_3 and six units each row holds 6 / 3 = 2: unit 2 opens the second row at z = 0 and
    // unit 5 closes the third at z = 4. In a row the first unit has the greatest x, so three units
    // run from 6 down to -6.
    const std::vector<FormationCase> cases = {
        // A triangle of three: one in front, two behind.
        {ArmyPlaceType::standard, 0, 3, 0, 4.226f},
        {ArmyPlaceType::standard, 1, 3, 4, -1.547f},
        {ArmyPlaceType::standard, 2, 3, -4, -1.547f},
        // A wedge of two: the second unit is the tip.
        {ArmyPlaceType::spear, 0, 2, 4, -9},
        {ArmyPlaceType::spear, 1, 2, -4, 9},
        // One unit alone in every formation.
        {ArmyPlaceType::standard, 0, 1, 0, 0},
        {ArmyPlaceType::circle, 0, 1, 0, 3},
        {ArmyPlaceType::spear, 0, 1, 0, 9},
        {ArmyPlaceType::row, 0, 1, 0, 0},
        {ArmyPlaceType::rows_2, 0, 1, -1, 4},
        {ArmyPlaceType::rows_3, 0, 1, -1, 4},
        // Row spread without touching the edges.
        {ArmyPlaceType::row, 0, 3, 6, 0},
        {ArmyPlaceType::row, 2, 3, -6, 0},
        // Three rows of two at z = -4, 0 and 4.
        {ArmyPlaceType::rows_3, 0, 6, 1, -4},
        {ArmyPlaceType::rows_3, 2, 6, 1, 0},
        {ArmyPlaceType::rows_3, 5, 6, -2, 4},
    };
    for (const FormationCase& c : cases) {
        const engine::Vector3 p = AnimalPlacer::GetFormationPosition(c.type, c.index, c.count);
        // The table is written to three decimals, which sets the tolerance.
        EXPECT_NEAR(p.x, c.x, 1e-3f) << Describe(c);
        EXPECT_EQ(p.y, 0.0f) << Describe(c);
        EXPECT_NEAR(p.z, c.z, 1e-3f) << Describe(c);
    }
}

TEST(FormationTest, TwoRowsOfTenAlternateAroundTheMiddle) {
    // Ten units make two rows of five with the same x values. Unit 7 is 7 % 5 = 2, so x is -4, and
    // as it is past the first five its z is 4.
    const float xs[] = {-6, 3, -4, 1, -2};
    for (int k = 0; k < 10; ++k) {
        const engine::Vector3 p = AnimalPlacer::GetFormationPosition(ArmyPlaceType::rows_2, k, 10);
        EXPECT_NEAR(p.x, xs[k % 5], 1e-4f) << "unit " << k;
        EXPECT_NEAR(p.z, k < 5 ? -2.0f : 4.0f, 1e-4f) << "unit " << k;
    }
}

TEST(FormationTest, CircleRadiusGrowsEveryThirtyUnits) {
    struct Radius {
        int count;
        float radius;
    };
    // The sizes sit on both sides of each step. The radius is 3 + 5 * (count / 30) in whole
    // division: 29 gives 3, 30 gives 8 and 60 gives 13.
    for (const Radius r :
         {Radius{1, 3}, Radius{29, 3}, Radius{30, 8}, Radius{59, 8}, Radius{60, 13}}) {
        for (int k : {0, r.count / 3, r.count - 1}) {
            const engine::Vector3 p =
                AnimalPlacer::GetFormationPosition(ArmyPlaceType::circle, k, r.count);
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), r.radius, 1e-4f)
                << "unit " << k << " of " << r.count;
        }
    }
    // The angle step is a whole number of degrees: 360 div 7 = 51.
    const engine::Vector3 second = AnimalPlacer::GetFormationPosition(ArmyPlaceType::circle, 1, 7);
    // The first unit stands on the z axis, so the angle is measured from there, with x as the
    // first argument. The factor turns 51 degrees into radians.
    EXPECT_NEAR(std::atan2(second.x, second.z), 51 * 0.017453292f, 1e-5f);
}

TEST(FormationTest, CustomAndUnknownValuesScatterInsideThePlacingArea) {
    // 99 stands for a value without a formation of its own; it must fall back to scattering like
    // custom.
    for (ArmyPlaceType type : {ArmyPlaceType::custom, static_cast<ArmyPlaceType>(99)}) {
        for (int k = 0; k < 200; ++k) {
            const engine::Vector3 p = AnimalPlacer::GetFormationPosition(type, k, 200);
            EXPECT_EQ(p.x, std::floor(p.x));
            // The bounds are those of whole numbers from -12 up to but not including 12, and in z
            // from -10 up to but not including 10.
            EXPECT_GE(p.x, -12.0f);
            EXPECT_LE(p.x, 11.0f);
            EXPECT_EQ(p.z, std::floor(p.z));
            EXPECT_GE(p.z, -10.0f);
            EXPECT_LE(p.z, 9.0f);
        }
    }
}

}  // namespace
