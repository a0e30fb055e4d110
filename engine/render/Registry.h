#pragma once

#include <algorithm>
#include <vector>

namespace engine::detail {

// The enabled components of one kind, kept by their OnEnable/OnDisable so the
// renderer never searches the world.
template <class T>
struct Registry {
    static std::vector<T*>& List() {
        // The components of the engine running on this thread.
        static thread_local std::vector<T*> list;
        return list;
    }
    static void Add(T* c) {
        auto& l = List();
        if (std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
    }
    static void Remove(T* c) {
        auto& l = List();
        l.erase(std::remove(l.begin(), l.end(), c), l.end());
    }
};

}  // namespace engine::detail
