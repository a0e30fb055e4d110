/*
 * Gives UI tests a ready canvas and helpers that feed pointer or key input and then step the
 * engine, so a test can look at the result straight after the call.
 */
#pragma once

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

// A UI system with a recording painter and one 1280x720 canvas at scale 1.
class UiTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        // The base fixture goes first because InstallUi needs its engine, and the canvas is
        // created once the UI system is in place.
        EngineTest::SetUp();
        ui = engine::InstallUi(*engine);
        canvas = engine::UiFactory::CreateCanvas("Canvas");
    }
    // The name also serves as the label, and a null parent means the canvas. Anchors and pivot are
    // centred, so `at` is the offset of the button's centre from the parent's centre.
    engine::GameObject* Button(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                               engine::Transform* parent = nullptr) {
        engine::GameObject* b =
            engine::UiFactory::CreateButton(name, parent ? parent : canvas->transform(), name);
        engine::UiFactory::SetRect(*b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        return b;
    }
    // One frame with the pointer at a canvas point (centre-relative) and a click.
    void ClickAt(engine::Vector2 screen) {
        // Press and release go in as two separate frames at the same point, which is passed on
        // unchanged.
        engine::UiInput in;
        in.pointerPresent = true;
        in.pointerPosition = screen;
        in.buttonPressed[0] = in.buttonDown[0] = true;
        ui->Feed(in);
        Step();
        engine::UiInput up;
        up.pointerPresent = true;
        up.pointerPosition = screen;
        up.buttonReleased[0] = true;
        ui->Feed(up);
        Step();
    }
    void Keys(engine::UiInput in) {
        ui->Feed(in);
        Step();
    }

    engine::UiSystem* ui = nullptr;
    engine::GameObject* canvas = nullptr;
};

}  // namespace ui_test
