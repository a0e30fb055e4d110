#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine::detail {

// The enabled components of one kind, kept by their OnEnable/OnDisable so the
// renderer never searches the world. A battle enables and disables thousands of them,
// so neither searches the list: a component leaves a hole where it stood, and the
// holes are closed, in order, when the list is read or when they are half of it.
template <class T>
struct Registry {
    static std::vector<T*>& List() {
        Lists& l = Own();
        if (l.holes > 0) Close(l);
        return l.list;
    }
    static void Add(T* c) {
        Lists& l = Own();
        if (l.at.emplace(c, l.list.size()).second) l.list.push_back(c);
    }
    static void Remove(T* c) {
        Lists& l = Own();
        const auto it = l.at.find(c);
        if (it == l.at.end()) return;
        l.list[it->second] = nullptr;
        l.at.erase(it);
        if (++l.holes * 2 > l.list.size()) Close(l);
    }

  private:
    struct Lists {
        std::vector<T*> list;
        std::unordered_map<const T*, std::size_t> at;
        std::size_t holes = 0;
    };
    // The components of the engine running on this thread.
    static Lists& Own() {
        static thread_local Lists lists;
        return lists;
    }
    // Only the components after the first hole move.
    static void Close(Lists& l) {
        const auto first = std::find(l.list.begin(), l.list.end(), nullptr);
        std::size_t kept = static_cast<std::size_t>(first - l.list.begin());
        for (auto it = first; it != l.list.end(); ++it) {
            if (!*it) continue;
            l.at[*it] = kept;
            l.list[kept++] = *it;
        }
        l.list.resize(kept);
        l.holes = 0;
    }
};

}  // namespace engine::detail
