#pragma once

// A game run with the engine's real systems (input, UI, animation, audio, headless) and
// two scenes that carry the game context: "menu" and "arena", a battle map stand-in.

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "context/CTools.h"
#include "context/ContextScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"

namespace context_test {

class ContextTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(engine::InstallRuntime(*engine, {}, runtime, error)) << error;
        for (const char* name : {"menu", "arena"})
            engine->RegisterScene(name, [] { zarnoth::BuildSceneContext(); });
        GoTo("menu");
    }

    static zarnoth::CTools& Context() { return *zarnoth::CTools::instance(); }

    static engine::GameObject* Ui(const std::string& path) {
        engine::Transform* t = zarnoth::CTools::canvas()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    static T* UiComponent(const std::string& path) {
        engine::GameObject* element = Ui(path);
        return element ? element->GetComponent<T>() : nullptr;
    }

    engine::Runtime runtime;
};

}  // namespace context_test
