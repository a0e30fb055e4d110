/*
 * Gives render tests an engine with the headless renderer already installed, plus helpers that
 * build cameras and mesh objects in its scene.
 */
#pragma once

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace render_test {

// A fresh engine with the headless renderer (virtual 1280x720 screen).
class HeadlessRenderTest : public testing_support::EngineTest {
  protected:
    // The base class has to make the engine before Install can use it. An error text fails the
    // assertion and returns early, leaving renderer null.
    void SetUp() override {
        EngineTest::SetUp();
        engine::RenderOptions options;
        options.headless = true;
        ASSERT_EQ(engine::render::Install(*engine, options), "");
        renderer = engine::render::Get();
    }

    engine::Camera* MakeCamera(engine::Vector3 position, engine::Vector3 lookAt) {
        auto* go = engine::GameObject::Create("Camera");
        go->SetTag("MainCamera");
        // The position must be set before LookAt, which works out the rotation from where the
        // object stands.
        go->transform()->SetPosition(position);
        go->transform()->LookAt(lookAt);
        return go->AddComponent<engine::Camera>();
    }

    // The position is relative to the parent; without one it is a world position. The mesh and
    // material pointers are moved on, so the components share them with whatever else the caller
    // keeps.
    engine::GameObject* MakePart(std::shared_ptr<engine::Mesh> mesh,
                                 std::shared_ptr<engine::Material> material,
                                 engine::Vector3 position, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create("Part", parent);
        go->transform()->SetLocalPosition(position);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
        return go;
    }

    engine::RenderSystem* renderer = nullptr;
};

}  // namespace render_test
