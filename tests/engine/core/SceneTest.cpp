/*
 * Checks asynchronous scene loading: progress and held-back activation, which objects outlive a
 * change of scene, and the answer to an unknown name. The fixture registers two scenes whose
 * builders each create one named object, and tests recognise a loaded scene by finding that
 * object. Loads move on as the tests step the engine.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class SceneTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("menu", [] { GameObject::Create("MenuRoot"); });
        engine->RegisterScene("desert", [] { GameObject::Create("battlefield"); });
    }
};

TEST_F(SceneTest, ActivationIsHeldBackUntilAllowed) {
    auto op = engine->LoadSceneAsync("menu");
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_LE(op->progress, 0.9f);
        EXPECT_FALSE(op->isDone);
    }
    // The load waits at 0.9 for permission; one step after it is granted completes it.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine->activeSceneName(), "menu");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, ObjectsKeptAliveSurviveASceneChange) {
    engine->LoadSceneAsync("menu");
    Step(3);
    GameObject* keeper = GameObject::Create("context");
    GameObject::Create("child", keeper->transform());
    DontDestroyOnLoad(keeper);
    GameObject* loose = GameObject::Create("loose");
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> looseRef(loose);
    Ref<GameObject> menuRoot(GameObject::Find("MenuRoot"));
    engine->LoadSceneAsync("desert");
    Step(3);
    EXPECT_EQ(engine->activeSceneName(), "desert");
    EXPECT_FALSE(looseRef);
    EXPECT_FALSE(menuRoot);
    EXPECT_EQ(GameObject::Find("context/child")->transform()->parent()->gameObject(), keeper);
    EXPECT_NE(GameObject::Find("battlefield"), nullptr);
}

TEST_F(SceneTest, AnUnknownSceneFailsWithAMessage) {
    auto op = engine->LoadSceneAsync("nowhere");
    // No step is taken: the failure is already set when the call returns.
    EXPECT_TRUE(op->failed);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(Log::Contains("nowhere"));
}

}  // namespace
