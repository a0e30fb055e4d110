#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

// What a layout's event binding passes to its handler: the control, and the new
// value for value changes (a toggle's bool, a slider's float, a dropdown's int,
// an input field's text).
struct UiEventArgs {
    GameObject* sender = nullptr;
    bool boolValue = false;
    float floatValue = 0;
    int intValue = 0;
    std::string text;
};
using UiHandler = std::function<void(const UiEventArgs&)>;

// The handlers layouts name ("PausePanel.resume"). The engine's own: register them
// after making it and before loading a layout that names them; a new engine has none.
namespace UiHandlers {
void Register(std::string name, UiHandler handler);
bool Has(std::string_view name);
// Null when unknown.
const UiHandler* Find(std::string_view name);
void Clear();
}  // namespace UiHandlers

// Components a layout can add by type name ("components": [{"type": "Translator",
// "id": "ok"}]); the builder gets the element and the entry's other fields as text.
// A builder may throw std::exception to reject its arguments.
using UiComponentBuilder =
    std::function<void(GameObject& element, const std::map<std::string, std::string>& args)>;
namespace UiComponents {
void Register(std::string type, UiComponentBuilder builder);
void Clear();
}  // namespace UiComponents

struct UiLayoutResult {
    GameObject* root = nullptr;
    // Empty on success; else names the file, the place in it and what was wrong.
    std::string error;
    explicit operator bool() const { return root != nullptr; }
};

// Builds a UI tree from a layout file (format in docs/ui-layouts.md). A layout
// whose root element is a Canvas becomes a root object; any other root goes under
// `parent` (or the scene root). Every element built gets the layout's factory, so
// Instantiate of any of them builds a fresh copy. Nothing is built when the file
// has an error.
namespace UiLayout {
UiLayoutResult LoadFile(const std::filesystem::path& file, Transform* parent = nullptr);
UiLayoutResult LoadString(std::string_view json, std::string_view sourceName,
                          Transform* parent = nullptr);
}  // namespace UiLayout

}  // namespace engine
