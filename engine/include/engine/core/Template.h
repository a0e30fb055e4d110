#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

// A template (prefab): an inactive object tree built once by a factory and kept
// out of every scene. Its components may be adjusted like authored values; each
// instance is built by the same factory, then takes the template's authored values.
class Template {
  public:
    Template(std::string name, ObjectFactory factory);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    GameObject* root() const { return root_.get(); }
    GameObject* operator->() const { return root_.get(); }

  private:
    Ref<GameObject> root_;
};

// A fresh copy of `original` (a template root or any object built by a factory)
// in the active scene, or under `parent`. Null, with an error in the log, when the
// object has no factory.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
    return Instantiate(*t.root(), parent);
}
inline GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return Instantiate(*t.root(), position, rotation, parent);
}

}  // namespace engine
