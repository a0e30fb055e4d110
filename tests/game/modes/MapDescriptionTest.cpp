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

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MapFiles, EveryMapOfTheCheckoutLoadsAndIsBuiltIn) {
    const std::filesystem::path dir = ZARNOTH_MAPS_DIR;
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
        ASSERT_NO_THROW(map = LoadMapDescription(dir / file));
        EXPECT_EQ(map.battle, file != kMenuMapFile);
        EXPECT_FALSE(map.primitives.empty()) << "every map has scenery";
        std::string error;
        EXPECT_TRUE(engine::ColorLookup::LoadCube(
            (ContentDir() / "luts" / (map.colorGrading + ".cube")).string(), error))
            << error;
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
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names[static_cast<int>(PlacerStateType::desert)], "Desert");
    EXPECT_EQ(names[static_cast<int>(PlacerStateType::ZodozAdedud)], "ZodozAdedud");
    for (const auto& n : names) EXPECT_NE(n, "menu");
}

// A small valid battle map that the fault cases below break one thing at a time.
Json ValidMap() {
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
    ASSERT_EQ(map.primitives.size(), 9u);
    EXPECT_FLOAT_EQ(map.primitives[0].color.r, 1.0f);
    // The ring of trees stands 45 from the middle, each cone centred 2 up.
    for (size_t i = 1; i < 9; ++i) {
        const auto& p = map.primitives[i];
        EXPECT_NEAR(std::sqrt(p.position.x * p.position.x + p.position.z * p.position.z), 45, 1e-3);
        EXPECT_NEAR(p.position.y, 2, 1e-4);
        EXPECT_EQ(p.source, "/props/1");
    }
}

TEST(MapDescription, BrokenFilesNameTheFileAndThePlace) {
    struct Fault {
        const char* what;
        const char* pointer;  // where to change the valid map
        const char* value;    // new JSON value; empty: remove the key
        const char* message;  // after "broken.json: "
    };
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
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        Json doc = ValidMap();
        const Json::json_pointer at(f.pointer);
        if (std::string(f.value).empty())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = Json::parse(f.value);
        try {
            ParseMapDescription(doc.dump(), "broken.json");
            ADD_FAILURE() << "accepted";
        } catch (const MapDescriptionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("broken.json: ") + f.message);
        }
    }
}

TEST(MapDescription, TextThatIsNoJsonAndMissingFilesAreRefused) {
    try {
        ParseMapDescription("{\"title\": ", "cut.json");
        ADD_FAILURE() << "accepted";
    } catch (const MapDescriptionError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("cut.json: not valid JSON: ", 0), 0u) << e.what();
    }
    EXPECT_THROW(LoadMapDescription("/nonexistent/maps/none.json"), MapDescriptionError);
}

TEST(MapDescription, HeightFieldsKeepTheBattleAreaFlatAndRiseOutside) {
    for (Relief relief : {Relief::Dunes, Relief::Mountains, Relief::Crater, Relief::Hills}) {
        GroundSpec g;
        g.kind = GroundSpec::Kind::HeightField;
        g.relief = relief;
        g.size = {200, 200};
        g.height = 8;
        g.flat = 30;
        float inside = 0, outside = 0;
        for (float x = -kBattleAreaHalfSize; x <= kBattleAreaHalfSize; x += 2.5f)
            for (float z = -kBattleAreaHalfSize; z <= kBattleAreaHalfSize; z += 2.5f)
                inside = std::max(inside, std::fabs(g.HeightAt(x, z)));
        for (float a = 0; a < 6.28f; a += 0.3f)
            outside = std::max(outside, g.HeightAt(60 * std::cos(a), 60 * std::sin(a)));
        EXPECT_LT(inside, 1e-4f) << static_cast<int>(relief);
        EXPECT_GT(outside, 1.0f) << static_cast<int>(relief);
    }
}

}  // namespace
}  // namespace zarnoth
