/*
 * Keeps a process-wide table of float properties, looked up by name and guarded by one mutex.
 * Registering a name again replaces its entry. Find hands out shared ownership, so a property
 * someone holds stays valid after it is replaced or unregistered.
 */
#include "engine/animation/AnimationBindings.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace engine::AnimationBindings {

namespace {

struct Table {
    std::mutex mutex;
    // The transparent comparator std::less<> lets a string_view be looked up without building a
    // std::string.
    std::map<std::string, std::shared_ptr<const FloatProperty>, std::less<>> entries;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

void Register(std::string name, FloatProperty property) {
    if (name.empty()) throw std::invalid_argument("animation binding: empty property name");
    if (!property.find || !property.get || !property.set)
        throw std::invalid_argument("animation binding \"" + name +
                                    "\": find, get and set are all needed");
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.entries[std::move(name)] = std::make_shared<const FloatProperty>(std::move(property));
}

void Unregister(std::string_view name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.entries.find(name); it != t.entries.end()) t.entries.erase(it);
}

std::shared_ptr<const FloatProperty> Find(std::string_view name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(name);
    return it == t.entries.end() ? nullptr : it->second;
}

}  // namespace engine::AnimationBindings
