/*
 * Registers "Splansh" as a component type for layouts; an element naming it gets the component,
 * and any argument passed with it throws std::invalid_argument.
 */
#include "menu/Splansh.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace zarnoth {

void Splansh::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "Splansh", [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            if (!args.empty()) throw std::invalid_argument("Splansh takes no arguments");
            element.AddComponent<Splansh>();
        });
}

}  // namespace zarnoth
