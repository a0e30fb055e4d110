/*
 * Carries activation through a tree of game objects and passes the changes on to their behaviours.
 * SetActive changes an object's own flag, UpdateActiveInHierarchy joins it with the parent's state
 * and recurses into the children, and Engine hears of a behaviour that starts or stops being
 * active. Awake runs before that, once the object is active. Creation, lookup and destruction go
 * through the current Engine.
 */
#include "engine/core/GameObject.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// A std::exception from f is logged and swallowed, so the caller's loop goes on to the next
// component.
template <class F>
void Guarded(const char* what, const std::string& objectName, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Error: ") + e.what() + " (" + what + " of '" + objectName + "')");
    }
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // The transform is a member that points back at its owner, so the object must stay at one
    // address.
    transform_.gameObject_ = this;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& e = Engine::Current();
    return e.NewObject(std::move(name), parent, e.activeSceneHandle());
}

// A bare name matches at any depth, while in "a/b/c" the object "a" must have no parent and "b/c"
// is looked up below it. Inactive objects are not returned.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    Engine::Current().ForEachObject([&](GameObject& go) {
        if (found || !go.activeInHierarchy()) return;
        if (slash == std::string_view::npos) {
            if (go.name() == first) found = &go;
        } else if (!go.transform()->parent() && go.name() == first) {
            Transform* t = go.transform()->Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
        }
    });
    return found;
}

int GameObject::sceneHandle() const {
    return Engine::RootScene(*this);
}

void GameObject::AttachComponent(Component* c, unsigned callbacks) {
    c->gameObject_ = this;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    b->callbacks_ = callbacks;
    if (!activeInHierarchy_) return;
    // Set before the call, so a reactivation from inside Awake does not run Awake again; a
    // throwing Awake is not retried either.
    b->awoken_ = true;
    Guarded("Awake", name_, [&] { b->Awake(); });
    // Awake may have disabled or destroyed the behaviour, switched the object off, or already
    // caused the enable, so all of it is tested again.
    if (b->enabled_ && b->alive() && activeInHierarchy_ && !b->onEnableCalled_)
        Engine::Current().OnBecameActive(*b);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_.parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // An unchanged state ends the walk here: a child switched off by its own flag shields its
    // subtree from the parent's changes.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& e = Engine::Current();
    // Components may be added by the callbacks: walk by index.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b || !b->alive()) continue;
        if (now) {
            if (!b->awoken_) {
                b->awoken_ = true;
                Guarded("Awake", name_, [&] { b->Awake(); });
            }
            if (b->enabled_ && !b->onEnableCalled_ && activeInHierarchy_) e.OnBecameActive(*b);
        } else {
            if (b->onEnableCalled_) e.OnBecameInactive(*b);
            // Reached for disabled behaviours too, since their coroutines also end with the
            // object's deactivation.
            b->StopAllCoroutines();
        }
    }
    // Children may be reparented by the callbacks: walk a copy.
    std::vector<Transform*> kids = transform_.children();
    // A callback may have toggled this object again, so children get the current
    // activeInHierarchy_, not the earlier result.
    for (Transform* child : kids)
        if (child->parent() == &transform_)
            child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

void Component::CopyAuthored(const Component&) {}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake only the flag is stored; the activation path reads it later.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    Engine& e = Engine::Current();
    if (value && !onEnableCalled_)
        e.OnBecameActive(*this);
    else if (!value && onEnableCalled_)
        e.OnBecameInactive(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

Behaviour::~Behaviour() {
    // Routines still owned here (only when the engine itself is going away).
    for (RoutineTask* t : routines_) t->owner = nullptr;
}

void Destroy(Object* object) {
    Engine::Current().Destroy(object);
}
void Destroy(Object* object, float delaySeconds) {
    Engine::Current().Destroy(object, delaySeconds);
}
void DestroyImmediate(Object* object) {
    Engine::Current().DestroyImmediate(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Given a child, this marks the root of its tree, not the child itself.
    object->transform()->root()->gameObject()->scene_ = kKeepAliveScene;
}

}  // namespace engine
