#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class GameObject;

// Builds the content of a game object tree (components, children) onto `root`.
using ObjectFactory = std::function<void(GameObject& root)>;

// A named node of the world with a transform and components. Game objects are
// owned by the engine; code holds plain pointers within a frame and Ref<> across
// frames.
class GameObject : public Object {
  public:
    // Creates an active object in the active scene, at the root or under `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name (or name path "a/b/c" from a root).
    static GameObject* Find(std::string_view nameOrPath);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }

    // The scene this object's root belongs to (see Scene.h for the special values).
    int sceneHandle() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The factory that built this object's content, if any; Instantiate reuses it.
    const std::shared_ptr<const ObjectFactory>& factory() const { return factory_; }
    void SetFactory(std::shared_ptr<const ObjectFactory> f) { factory_ = std::move(f); }

    ~GameObject() override;

  private:
    friend class Engine;
    friend class Transform;
    friend class Behaviour;
    friend void DontDestroyOnLoad(GameObject* object);
    explicit GameObject(std::string name);
    void AttachComponent(Component* c, unsigned callbacks);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const ObjectFactory> factory_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int layer_ = 0;
    int scene_ = 0;  // meaningful on roots only
    size_t slot_ = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    components_.push_back(std::move(owned));
    AttachComponent(raw, detail::CallbacksOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return const_cast<Transform*>(&transform_);
    } else {
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const GameObject&)> walk = [&](const GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy_) return;
        for (T* t : go.GetComponents<T>()) out.push_back(t);
        for (Transform* child : go.transform_.children()) walk(*child->gameObject());
    };
    walk(*this);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

// Deferred to the end of the frame (or of the current fixed step's callbacks never:
// always the frame's end). Destroying an object destroys its children.
void Destroy(Object* object);
void Destroy(Object* object, float delaySeconds);
// Immediately; only for code outside the frame loop (tests, template building).
void DestroyImmediate(Object* object);
// The object survives scene changes (moved to its root's keep-alive scene).
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
