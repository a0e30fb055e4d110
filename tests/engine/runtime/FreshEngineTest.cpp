/*
 * Checks that global state set during one engine's life does not leak into the next engine in the
 * same process. A table pairs a change to some static setting with a probe for its start value,
 * and one test runs each pair across two engines made in turn. A second test covers the opposite
 * rule: the data folder and the random seed, set before an engine exists, survive its making.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/gui/GUI.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiLayout.h"

namespace {

using namespace engine;

// A piece of a run's state: what a run changes, and whether it reads its start value.
struct RunPiece {
    const char* what;
    // Must move the state away from what atStart accepts, otherwise the test stops at its check
    // that the change took.
    std::function<void()> change;
    std::function<bool()> atStart;
};

// The table is built once, on first use. Its lambdas capture nothing and read the live settings
// whenever called, so one entry serves both engines. New global state that an engine should reset
// gets an entry here.
const std::vector<RunPiece>& Pieces() {
    static const std::vector<RunPiece> pieces = {
        {"screen size", [] { Screen::SetSize(300, 200); },
         [] { return Screen::width() == 1280 && Screen::height() == 720; }},
        {"screen mode",
         [] {
             Screen::SetFullScreen(true);
             Screen::SetVSync(false);
             Screen::SetTargetFrameRate(30);
         },
         [] {
             return !Screen::fullScreen() && Screen::vSync() && Screen::targetFrameRate() == -1;
         }},
        {"quality",
         [] {
             QualitySettings::SetQualityLevel(0);
             QualitySettings::SetAntiAliasing(4);
         },
         [] {
             return QualitySettings::qualityLevel() == 2 && QualitySettings::antiAliasing() == 0;
         }},
        {"canvas screen", [] { Canvas::SetScreenSize(640, 480); },
         [] {
             return Canvas::screenSize() == Vector2{1280, 720};
         }},
        {"GUI colour", [] { GUI::SetColor(Color::red()); },
         [] { return GUI::color() == Color::white(); }},
        {"GUI skin", [] { GUI::skin().box.alignment = TextAnchor::LowerRight; },
         [] {
             // The background is checked too, so a skin that was merely blanked, with its
             // alignment put right, would not pass.
             return GUI::skin().box.alignment == TextAnchor::UpperCenter &&
                    GUI::skin().box.normal.background;
         }},
        {"UI handler", [] { UiHandlers::Register("fresh.ok", [](const UiEventArgs&) {}); },
         [] { return !UiHandlers::Has("fresh.ok"); }},
        {"sprite",
         [] {
             SpriteRegistry::Register(std::make_shared<Sprite>(
                 Sprite{"fresh/icon", Texture::White(), {0, 0, 1, 1}, {8, 8}}));
         },
         [] { return SpriteRegistry::Find("fresh/icon") == nullptr; }},
        {"listener volume", [] { AudioListener::SetVolume(0.25f); },
         [] { return AudioListener::volume() == 1.0f; }},
        {"render settings",
         [] {
             RenderSettings::Current().fog = true;
             RenderSettings::Current().shadowDistance = 5;
             RenderSettings::Current().colorLookup = Texture::White();
         },
         [] {
             const RenderSettings& s = RenderSettings::Current();
             // The distance is compared with that of a default-made RenderSettings, so a changed
             // default needs no edit here.
             return !s.fog && s.shadowDistance == RenderSettings{}.shadowDistance && !s.colorLookup;
         }},
        {"post-processing",
         [] {
             PostProcessProfile::SetOn(PostStage::Bloom, true);
             PostProcessProfile::depthOfField().enabled = true;
         },
         [] {
             return !PostProcessProfile::IsOn(PostStage::Bloom) &&
                    !PostProcessProfile::depthOfField().enabled;
         }},
        {"layer names", [] { LayerMask::SetLayerName(8, "airport"); },
         [] {
             // An unknown name gives -1. Asking for layer 0 as well shows that the built-in names
             // are still there, not just that the table was emptied.
             return LayerMask::NameToLayer("airport") == -1 &&
                    LayerMask::LayerToName(0) == "Default";
         }},
    };
    return pieces;
}

TEST(FreshEngineTest, WhatTheFirstEngineChangedReadsItsStartValueInTheNext) {
    for (const RunPiece& piece : Pieces()) {
        SCOPED_TRACE(piece.what);
        {
            Engine first;
            // Asserting the start value first keeps a wrong probe from passing unnoticed. A failed
            // assertion ends the whole test, while the expectation on the second engine lets the
            // remaining pieces run.
            ASSERT_TRUE(piece.atStart()) << "a first engine starts from the start value";
            piece.change();
            ASSERT_FALSE(piece.atStart()) << "the first engine's change took";
        }
        // This engine is gone at the end of the loop body, before the next piece makes its own.
        Engine second;
        EXPECT_TRUE(piece.atStart());
    }
}

TEST(FreshEngineTest, WhatARunSetsBeforeMakingItsEngineIsKept) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zarnoth-fresh";
    DataFolder::Override(folder);
    Random::InitState(99);
    // The first draw only learns what seed 99 yields; seeding again rewinds the sequence. If
    // making the engine reseeded the generator or drew from it, the draw below would differ, and
    // the range of 2^30 values makes a chance match very unlikely.
    const int firstDraw = Random::Range(0, 1 << 30);
    Random::InitState(99);
    {
        Engine engine;
        EXPECT_EQ(DataFolder::Path(), folder);
        EXPECT_EQ(Random::Range(0, 1 << 30), firstDraw);
    }
    // The override is static and outlives this test, so it is taken back for the tests that
    // follow.
    DataFolder::ClearOverride();
}

}  // namespace
