/*
 * Builds objects from factories and clones them. A Template runs its factory once into an inactive
 * object kept in the template scene. Instantiate runs the original's factory again to get a tree
 * of the same shape, then copies names, transforms, authored component values and enabled flags
 * across. The copy is activated last, when its values and pose are in place.
 */
#include "engine/core/Template.h"

#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Pairs components and children by index, which relies on both trees coming from the same factory.
// Whatever has no counterpart on the other side is left as it is.
void CopyTree(const GameObject& src, GameObject& dst, bool isRoot) {
    dst.SetName(src.name());
    dst.SetTag(src.tag());
    dst.SetLayer(src.layer());
    const Transform* st = src.transform();
    Transform* dt = dst.transform();
    dt->SetLocalPosition(st->localPosition());
    dt->SetLocalRotation(st->localRotation());
    dt->SetLocalScale(st->localScale());
    // The root's flag is left to Build, which must keep the copy inactive until everything is set.
    if (!isRoot) dst.SetActive(src.activeSelf());
    const auto& sc = src.components();
    const auto& dc = dst.components();
    for (size_t i = 0; i < sc.size() && i < dc.size(); ++i) {
        const Component& from = *sc[i];
        const Component& to = *dc[i];
        // A component of another type at the same index would be handed foreign data, so the pair
        // is skipped.
        if (typeid(from) != typeid(to)) continue;
        dc[i]->CopyAuthored(*sc[i]);
        auto* sb = dynamic_cast<const Behaviour*>(sc[i].get());
        if (auto* db = dynamic_cast<Behaviour*>(dc[i].get()); sb && db)
            db->SetEnabled(sb->enabled());
    }
    for (int i = 0; i < st->childCount() && i < dt->childCount(); ++i)
        CopyTree(*st->GetChild(i)->gameObject(), *dt->GetChild(i)->gameObject(), false);
}
}  // namespace

Template::Template(std::string name, ObjectFactory factory) {
    Engine& e = Engine::Current();
    GameObject* go = e.NewObject(std::move(name), nullptr, kTemplateScene);
    go->SetActive(false);
    auto f = std::make_shared<const ObjectFactory>(std::move(factory));
    go->SetFactory(f);
    (*f)(*go);
    root_ = go;
}

Template::~Template() {
    // A template may outlive its engine, in which case there is nothing to destroy through.
    if (root_ && Engine::HasCurrent()) Engine::Current().DestroyImmediate(root_.get());
}

namespace {
GameObject* Build(const GameObject& original, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
    const auto& factory = original.factory();
    if (!factory) {
        Log::Error("Instantiate: '" + original.name() + "' was not built by a factory");
        return nullptr;
    }
    Engine& e = Engine::Current();
    const bool fromTemplate =
        Engine::RootScene(original) == kTemplateScene && !original.transform()->parent();
    // A template's root is held inactive only for storage, so its copy starts active. Other
    // originals, including a template's children, pass on their own flag.
    const bool active = fromTemplate || original.activeSelf();
    GameObject* copy = e.NewObject(original.name(), parent, e.activeSceneHandle());
    // Build inactive so every component exists before the first Awake.
    copy->SetActive(false);
    copy->SetFactory(factory);
    (*factory)(*copy);
    CopyTree(original, *copy, true);
    // Must follow CopyTree, which overwrites the local pose. Position and rotation are given
    // together or not at all.
    if (position) copy->transform()->SetPositionAndRotation(*position, *rotation);
    copy->SetActive(active);
    return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Build(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return Build(original, parent, &position, &rotation);
}

}  // namespace engine
