/*
 * Checks how map descriptions are read from JSON and what they turn into. The first two tests
 * compare the map files on disk with the map types, the copies embedded in the game and the scene
 * names. Three others start from one small valid document, ValidMap, and send it through
 * ParseMapDescription as text, two of them after changing the parsed JSON. They then look at the
 * drawn primitives, at the BattleGround the units feel, or at the exact error text. The last test
 * fills a GroundSpec by hand and samples its heights without the parser.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/ContentPaths.h"
#include "engine/render/PostProcessing.h"
#include "modes/MapContent.h"
#include "modes/MapDescription.h"
#include "modes/MapScenes.h"

namespace zarnoth {
namespace {

using Json = nlohmann::json;

// Binary mode keeps line endings unchanged, so the comparison with the embedded text is byte for
// byte. A file that cannot be opened yields an empty string, not an error.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MapFiles, EveryMapOfTheCheckoutLoadsAndIsBuiltIn) {
    const std::filesystem::path dir = ZARNOTH_MAPS_DIR;
    // The menu file has no PlacerStateType of its own, so it is added by hand. A new enum value
    // fails the comparison below until its JSON file exists, and so does a leftover JSON file that
    // belongs to no map.
    std::set<std::string> expected{kMenuMapFile};
    for (int i = 0; i < placerStateTypeCount; ++i)
        expected.insert(MapFileName(static_cast<PlacerStateType>(i)));
    std::set<std::string> onDisk;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".json") onDisk.insert(entry.path().filename().string());
    EXPECT_EQ(onDisk, expected);

    for (const std::string& file : expected) {
        SCOPED_TRACE(file);
        MapDescription map;
        // A throw here leaves the whole test, because map would hold only default values and the
        // checks below would report misleading failures. Files later in the set's sorted order are
        // then not looked at.
        ASSERT_NO_THROW(map = LoadMapDescription(dir / file));
        EXPECT_EQ(map.battle, file != kMenuMapFile);
        EXPECT_FALSE(map.primitives.empty()) << "every map has scenery";
        std::string error;
        // The description holds a bare table name, so the folder and the extension are added here:
        // "desert" becomes luts/desert.cube under the content folder.
        EXPECT_TRUE(engine::ColorLookup::LoadCube(
            (ContentDir() / "luts" / (map.colorGrading + ".cube")).string(), error))
            << error;
        // Stays false when no embedded entry has this name, so a map left out of the embedded list
        // fails just like one whose text differs.
        bool embedded = false;
        for (const EmbeddedMapFile& f : EmbeddedMapFiles())
            if (f.name == file) embedded = f.text == ReadText(dir / file);
        EXPECT_TRUE(embedded) << "the game carries the checkout's copy";
    }
    EXPECT_NO_THROW(CheckMenuDescription(BuiltInMenu()));
}

TEST(MapFiles, SceneNamesAreDistinctAndFollowTheMapOrder) {
    const auto& names = MapSceneNames();
    ASSERT_EQ(names.size(), static_cast<size_t>(placerStateTypeCount));
    // A set drops duplicates, so equal sizes mean that no name occurs twice. Scenes are loaded by
    // name, which makes a repeated name ambiguous.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // Names are indexed by enum value. These two entries are spot checks that the list has not
    // shifted against the enum.
    EXPECT_EQ(names[static_cast<int>(PlacerStateType::desert)], "Desert");
    EXPECT_EQ(names[static_cast<int>(PlacerStateType::ZodozAdedud)], "ZodozAdedud");
    for (const auto& n : names) EXPECT_NE(n, "menu");
}

// A small valid battle map that the fault cases below break one thing at a time.
Json ValidMap() {
    // The props keep clear of the 40 x 40 battle square: the box at x 40 spans 39 to 41, and the
    // trees stand on a circle of radius 45. The tests address entries by position, with /props/0
    // as the box and /props/1 as the ring, so reordering them breaks the expected pointers.
    return Json::parse(R"({
      "title": "Test",
      "sky": {"top": "#000000", "horizon": "#ffffff", "ground": "#808080"},
      "ambient": "#404040",
      "sun": {"rotation": [50, 0, 0]},
      "ground": {"type": "plane", "size": [100, 100], "color": "#00ff00"},
      "battlefield": {"armyPos1": {"position": [0, 0, -12]},
                      "armyPos2": {"position": [0, 0, 12], "rotation": [0, 180, 0]}},
      "camera": {"position": [0, 20, -30], "lookAt": [0, 0, 0]},
      "prefabs": {"tree": [{"shape": "cone", "position": [0, 2, 0], "size": [2, 4, 2], "color": "#00aa00"}]},
      "props": [{"shape": "box", "position": [40, 1, 0], "size": [2, 2, 2], "color": "#ff0000"},
                {"prefab": "tree", "position": [0, 0, 0],
                 "layout": {"circle": 8, "radius": 45}}]
    })");
}

TEST(MapDescription, AValidMapExpandsPrefabsAndLayouts) {
    const MapDescription map = ParseMapDescription(ValidMap().dump(), "test.json");
    // One box plus eight copies of a prefab that holds a single cone: 1 + 8 * 1 = 9. The red box
    // is at index 0 because primitives follow the order of the props.
    ASSERT_EQ(map.primitives.size(), 9u);
    EXPECT_FLOAT_EQ(map.primitives[0].color.r, 1.0f);
    // The ring of trees stands 45 from the middle, each cone centred 2 up.
    for (size_t i = 1; i < 9; ++i) {
        const auto& p = map.primitives[i];
        EXPECT_NEAR(std::sqrt(p.position.x * p.position.x + p.position.z * p.position.z), 45, 1e-3);
        EXPECT_NEAR(p.position.y, 2, 1e-4);
        // The eight copies share the pointer of the prop they were expanded from, not that of the
        // prefab.
        EXPECT_EQ(p.source, "/props/1");
    }
}

// The ground of the battle area: what the units feel of it, and its look standing where
// they feel it.
TEST(MapDescription, TerrainDescribesTheGroundAndStandsWhereTheUnitsFeelIt) {
    Json doc = ValidMap();
    // Pointers such as /terrain/3 count over this one mixed list, while BattleGround keeps hills,
    // obstacles and pools apart. The rock and the wall both become obstacles, in this order.
    doc["terrain"] = Json::parse(R"([
      {"kind": "hill", "position": [6, 2], "radius": 6, "height": 1.5, "color": "#ffffff"},
      {"kind": "rock", "position": [-6, 0], "radius": 1.2, "prefab": "tree", "scale": 0.5},
      {"kind": "wall", "from": [-10, 6], "to": [-2, 10], "thickness": 1, "height": 2,
       "color": "#808080"},
      {"kind": "water", "position": [0, -5], "size": [10, 4], "speed": 0.4, "color": "#0000ff80"}
    ])");
    const MapDescription map = ParseMapDescription(doc.dump(), "test.json");
    const BattleGround& g = map.terrain;
    ASSERT_EQ(g.hills.size(), 1u);
    ASSERT_EQ(g.obstacles.size(), 2u);
    ASSERT_EQ(g.pools.size(), 1u);
    // At its centre the hill has its full height. The second point is 12.5 - 6 = 6.5 from the
    // centre, past the radius of 6, so the floor height of 0 is back.
    EXPECT_NEAR(g.HeightAt(6, 2), 1.5f, 1e-4f);
    EXPECT_NEAR(g.HeightAt(12.5f, 2), 0, 1e-4f);
    // The pool spans x from -5 to 5 and z from -7 to -3. The first point lies just inside a
    // corner, which an elliptical pool would leave dry; the second is 0.1 past the edge.
    EXPECT_TRUE(g.pools[0].Covers(4.9f, -3.1f));
    EXPECT_FALSE(g.pools[0].Covers(5.1f, -5));
    EXPECT_FLOAT_EQ(g.pools[0].speed, 0.4f);
    EXPECT_EQ(g.SpeedFactor({0, 0, -5}, {1, 0, 0}), 0.4f);
    // This point is outside the pool and also about 6.7 from the centre of the hill, so neither
    // can slow the unit.
    EXPECT_EQ(g.SpeedFactor({0, 0, 5}, {1, 0, 0}), 1.0f);
    // The wall's thickness of 1 turns into a radius of 0.5, half to each side of its line.
    EXPECT_FLOAT_EQ(g.obstacles[1].radius, 0.5f);

    // The hill is drawn as its own cap; after the 9 primitives of the map come the rock's
    // cone, the wall and the water.
    ASSERT_EQ(map.hills.size(), 1u);
    EXPECT_EQ(map.hills[0].source, "/terrain/0");
    EXPECT_FLOAT_EQ(map.hills[0].shape.radius, 6);
    ASSERT_EQ(map.primitives.size(), 12u);
    const MapPrimitive& rock = map.primitives[9];
    EXPECT_NEAR(rock.position.x, -6, 1e-4f);
    EXPECT_NEAR(rock.position.y, 1, 1e-4f) << "the prefab's cone, half as large";
    const MapPrimitive& wall = map.primitives[10];
    // Turning the local x axis gives the direction of the wall's length. From (-10, 6) to (-2, 10)
    // is 8 along x and 4 along z, a length of sqrt(80) or about 8.94, so the direction is about
    // (0.894, 0.447). A rotation of the wrong sign would flip z.
    const engine::Vector3 along = wall.rotation * engine::Vector3{1, 0, 0};
    EXPECT_NEAR(along.x, 8 / std::sqrt(80.0f), 1e-4f);
    EXPECT_NEAR(along.z, 4 / std::sqrt(80.0f), 1e-4f);
    EXPECT_NEAR(wall.size.x, std::sqrt(80.0f), 1e-4f);
    // Positions are centres, so a wall of height 2 standing on the floor has its centre at 1.
    EXPECT_NEAR(wall.position.y, 1, 1e-4f);
    EXPECT_EQ(wall.name, "Wall 2");
    const MapPrimitive& water = map.primitives[11];
    // With no collider, a physics ray cast down goes through the water to the floor. The slowing
    // comes from the pool in BattleGround instead.
    EXPECT_FALSE(water.collider);
    EXPECT_NEAR(water.size.x, 10, 1e-4f);
    EXPECT_EQ(water.source, "/terrain/3");
}

TEST(MapDescription, BrokenFilesNameTheFileAndThePlace) {
    struct Fault {
        const char* what;
        const char* pointer;  // where to change the valid map
        const char* value;    // new JSON value; empty: remove the key
        const char* message;  // after "broken.json: "
    };
    // Most values miss a limit by a margin that can be worked out. The rock at (0.5, -11) is about
    // 1.12 from the spawn point (0, -12), so with its radius of 1 only 0.12 remains of the 1.5
    // required. The short wall is 0.2 long where 0.5 is the least, and the crate at x 5 covers 4
    // to 6, well inside the square.
    const Fault faults[] = {
        {"size with two numbers", "/props/0/size", "[1, 2]", "/props/0/size: expected 3 numbers"},
        {"bad colour", "/ground/color", "\"green\"",
         "/ground/color: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"green\""},
        {"missing spawn point", "/battlefield/armyPos2", "", "/battlefield/armyPos2: missing"},
        {"unknown key", "/props/0/colour", "\"#ffffff\"", "/props/0/colour: unknown key"},
        {"unknown shape", "/props/0/shape", "\"pyramid\"",
         "/props/0/shape: unknown value \"pyramid\" (expected one of box, sphere, cylinder, "
         "cone, capsule)"},
        {"unknown prefab", "/props/1/prefab", "\"palm\"",
         "/props/1/prefab: no prefab named \"palm\""},
        {"negative size", "/props/0/size/1", "-2",
         "/props/0/size/1: expected a number from 0.01 to 1000, got -2"},
        {"spawn point off the battle area", "/battlefield/armyPos1/position", "[0, 0, -40]",
         "/battlefield/armyPos1: the spawn point lies outside the battle area"},
        {"crate in the middle", "/props/0/position", "[5, 1, 0]",
         "/props/0: \"Prop\" stands in the battle area (the 40 x 40 square around the middle must "
         "stay clear)"},
        {"height field with a small flat middle", "/ground", R"({"type": "heightField", "size": 100,
            "cells": 10, "relief": "dunes", "height": 3, "flat": 10, "color": "#ffffff"})",
         "/ground/flat: the flat middle must reach at least 22 so the battle area stays flat"},
        {"two layouts at once", "/props/1/layout",
         R"({"circle": 3, "radius": 40, "grid": [1, 1, 1]})",
         "/props/1/layout: expected exactly one of \"grid\", \"circle\" or \"scatter\""},
        {"grading table given as a path", "/colorGrading", "\"../desert.cube\"",
         "/colorGrading: must name a table in content/luts, without a folder or \".cube\""},
        {"fog with density and distances", "/fog",
         R"({"color": "#ffffff", "density": 0.1, "start": 1})",
         "/fog: expected either \"density\" or \"start\" and \"end\""},
        {"unknown kind of ground", "/terrain", R"([{"kind": "lava"}])",
         "/terrain/0/kind: unknown value \"lava\" (expected one of hill, rock, wall, water)"},
        {"hill too steep to climb", "/terrain",
         R"([{"kind": "hill", "position": [0, 0], "radius": 2, "height": 3, "color": "#ffffff"}])",
         "/terrain/0/height: too steep to climb (at most 0.9 of rise per unit where the hill "
         "meets the floor; lower it or widen the radius)"},
        {"water off the battle area", "/terrain",
         R"([{"kind": "water", "position": [30, 0], "radius": 3, "color": "#0000ff"}])",
         "/terrain/0/position: lies outside the battle area (the 40 x 40 square around the "
         "middle)"},
        {"rock on a spawn point", "/terrain",
         R"([{"kind": "rock", "position": [0.5, -11], "radius": 1, "shape": "sphere",
              "size": [2, 2, 2], "color": "#808080"}])",
         "/battlefield/armyPos1: the spawn point stands within 1.5 of a rock or wall of the "
         "terrain"},
        {"rock of a prefab with its own colour", "/terrain",
         R"([{"kind": "rock", "position": [5, 0], "radius": 1, "prefab": "tree",
              "color": "#808080"}])",
         "/terrain/0/color: a rock made of a prefab takes its look from it"},
        {"wall of no length", "/terrain",
         R"([{"kind": "wall", "from": [3, 0], "to": [3, 0.2], "thickness": 1, "height": 2,
              "color": "#808080"}])",
         "/terrain/0/to: must lie at least 0.5 from \"from\""},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        // A fresh copy for each row keeps the faults from adding up.
        Json doc = ValidMap();
        const Json::json_pointer at(f.pointer);
        // Assigning through a JSON pointer creates a key that is absent, which the rows for /fog,
        // /terrain and the unknown key rely on. Removal goes through the parent, which must be an
        // object for erase by key to work.
        if (std::string(f.value).empty())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = Json::parse(f.value);
        try {
            ParseMapDescription(doc.dump(), "broken.json");
            // Reached only if nothing was thrown. It is not fatal, so the remaining rows still
            // run.
            ADD_FAILURE() << "accepted";
        } catch (const MapDescriptionError& e) {
            // The whole message is compared, so a change of wording in the parser has to be
            // repeated in the table.
            EXPECT_EQ(std::string(e.what()), std::string("broken.json: ") + f.message);
        }
    }
}

TEST(MapDescription, TextThatIsNoJsonAndMissingFilesAreRefused) {
    try {
        ParseMapDescription("{\"title\": ", "cut.json");
        ADD_FAILURE() << "accepted";
    } catch (const MapDescriptionError& e) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("cut.json: not valid JSON: ", 0), 0u) << e.what();
    }
    // A file that cannot be read gives the same exception type as bad content, so a caller needs
    // only one handler.
    EXPECT_THROW(LoadMapDescription("/nonexistent/maps/none.json"), MapDescriptionError);
}

TEST(MapDescription, HeightFieldsKeepTheBattleAreaFlatAndRiseOutside) {
    for (Relief relief : {Relief::Dunes, Relief::Mountains, Relief::Crater, Relief::Hills}) {
        GroundSpec g;
        g.kind = GroundSpec::Kind::HeightField;
        g.relief = relief;
        // The sampling circle of radius 60 further down has to lie within this size, and flat has
        // to stay above the 22 that the parser demands.
        g.size = {200, 200};
        g.height = 8;
        g.flat = 30;
        // Inside, the absolute height counts, so a dip fails as well as a bump. Outside, only
        // rises count, and one sample above 1 is enough: valleys between the dunes or mountains
        // are allowed.
        float inside = 0, outside = 0;
        for (float x = -kBattleAreaHalfSize; x <= kBattleAreaHalfSize; x += 2.5f)
            for (float z = -kBattleAreaHalfSize; z <= kBattleAreaHalfSize; z += 2.5f)
                inside = std::max(inside, std::fabs(g.HeightAt(x, z)));
        // Steps of 0.3 radians give 21 samples around the circle.
        for (float a = 0; a < 6.28f; a += 0.3f)
            outside = std::max(outside, g.HeightAt(60 * std::cos(a), 60 * std::sin(a)));
        EXPECT_LT(inside, 1e-4f) << static_cast<int>(relief);
        EXPECT_GT(outside, 1.0f) << static_cast<int>(relief);
    }
}

}  // namespace
}  // namespace zarnoth
