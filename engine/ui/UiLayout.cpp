/*
 * Turns a JSON layout into a tree of UI game objects in two phases. The parser first checks the
 * document and fills a tree of ElementDesc, resolving handlers, component builders and sprites by
 * name, so those must be registered before loading, and a parse error leaves no objects behind.
 * Build then creates the objects recursively and leaves each one with the factory that built it.
 * Toggle groups are linked last, when the tree exists. Layout problems travel as LayoutError and
 * come out as text in the result; a root that was already created is then destroyed.
 */
#include "engine/ui/UiLayout.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/OutsideFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

namespace engine {

namespace {
// A run registers its own handlers and components (they reach its own objects).
struct UiTables {
    // The transparent comparator std::less<> lets find and count take a string_view without
    // building a std::string first.
    std::map<std::string, UiHandler, std::less<>> handlers;
    std::map<std::string, UiComponentBuilder, std::less<>> builders;
};
// Both tables live in the run state of the current engine, so a lookup sees what was registered
// with whichever engine is current at the time of the call.
UiTables& Tables() {
    return Engine::Current().RunState<UiTables>();
}
std::map<std::string, UiHandler, std::less<>>& Handlers() {
    return Tables().handlers;
}
std::map<std::string, UiComponentBuilder, std::less<>>& Builders() {
    return Tables().builders;
}
}  // namespace

// A second registration under the same name replaces the first. Layouts parsed earlier keep the
// old handler, because each Binding holds its own copy.
void UiHandlers::Register(std::string name, UiHandler handler) {
    Handlers()[std::move(name)] = std::move(handler);
}
bool UiHandlers::Has(std::string_view name) {
    return Handlers().count(name) != 0;
}
// Returns null for an unknown name. The pointer refers to the map's own entry: it survives further
// registrations, sees a replaced handler, and dangles after Clear.
const UiHandler* UiHandlers::Find(std::string_view name) {
    auto it = Handlers().find(name);
    return it == Handlers().end() ? nullptr : &it->second;
}
void UiHandlers::Clear() {
    Handlers().clear();
}
// As with handlers, registering a type again replaces its builder for layouts parsed from then on;
// descriptions that already exist carry a copy of the old one.
void UiComponents::Register(std::string type, UiComponentBuilder builder) {
    Builders()[std::move(type)] = std::move(builder);
}
void UiComponents::Clear() {
    Builders().clear();
}

namespace {

using nlohmann::json;

// An error at a place in the file: the JSON path and, when known, the element path.
struct LayoutError : std::runtime_error {
    // Either path may be empty, and Message then leaves that part out. Errors raised while
    // building pass no JSON path, because a description does not keep one.
    LayoutError(std::string where_, std::string element_, const std::string& what)
        : std::runtime_error(what), where(std::move(where_)), element(std::move(element_)) {}
    std::string where, element;
};

// One link from an event to a handler, resolved while parsing. Because fn is a copy, building does
// not look the name up again. The event name is kept since Bind needs it to tell the two events of
// an InputField apart.
struct Binding {
    std::string event;
    std::string handler;
    UiHandler fn;
};

// The checked form of one element. An unset optional means the file did not give the field, and
// Configure then leaves the value from the component or its builder alone. Object factories share
// ownership of these descriptions, so treat them as fixed once parsing is done: a change would
// alter what a factory builds next.
struct ElementDesc {
    // Here element is the path of names from the layout root, such as "Menu/Play", and serves
    // error messages.
    std::string name, type, element;
    bool active = true;
    std::optional<Vector2> anchorMin, anchorMax, pivot, position, size, scale;
    std::optional<float> rotation;
    std::optional<Color> color, textColor;
    std::shared_ptr<const Sprite> sprite;
    std::optional<std::string> text, textId, placeholder;
    std::optional<float> fontSize;
    std::optional<TextAnchor> alignment;
    std::optional<bool> wrap, interactable, raycastTarget, isOn, wholeNumbers, horizontal, vertical,
        mask, toggleGroup, allowSwitchOff;
    std::optional<std::string> imageType, fillMethod, navigation, direction, group;
    // Two names differ from their keys: sensitivity is read from "scrollSensitivity", and
    // scrollSize from the element's own "size". The "size" inside "rect" is a different field and
    // goes to the Vector2 above.
    std::optional<float> fillAmount, minValue, maxValue, value, alpha, sensitivity, scrollSize;
    std::optional<int> fillOrigin, characterLimit, sortingOrder;
    std::optional<bool> fillClockwise;
    std::optional<Vector2> referenceResolution;
    std::optional<float> match;
    std::optional<std::string> scaleMode;
    std::optional<std::vector<std::string>> options;
    std::optional<ColorBlock> colors;
    std::vector<Binding> bindings;
    // Builders with their arguments, in file order, which is also the order Build runs them in.
    std::vector<std::pair<UiComponentBuilder, std::map<std::string, std::string>>> components;
    std::vector<std::shared_ptr<ElementDesc>> children;
};

// The types a file may name. A new one also needs a branch in Configure; without a branch, as with
// Empty, the object gets only the settings common to all types.
const std::set<std::string, std::less<>> kTypes = {
    "Canvas", "Empty",  "Panel",     "Image",    "Text",       "Button",
    "Toggle", "Slider", "Scrollbar", "Dropdown", "InputField", "ScrollRect"};

// One list serves all types, so a key that does not fit its element, such as "isOn" on an Image,
// passes this check and then has no effect. A new field must be added here as well as read in
// Element, or files that use it are rejected.
const std::set<std::string, std::less<>> kKeys = {"name",
                                                  "type",
                                                  "active",
                                                  "rect",
                                                  "color",
                                                  "sprite",
                                                  "text",
                                                  "textId",
                                                  "fontSize",
                                                  "alignment",
                                                  "textColor",
                                                  "wrap",
                                                  "interactable",
                                                  "raycastTarget",
                                                  "imageType",
                                                  "fillMethod",
                                                  "fillAmount",
                                                  "fillOrigin",
                                                  "fillClockwise",
                                                  "isOn",
                                                  "group",
                                                  "toggleGroup",
                                                  "allowSwitchOff",
                                                  "minValue",
                                                  "maxValue",
                                                  "value",
                                                  "wholeNumbers",
                                                  "direction",
                                                  "options",
                                                  "characterLimit",
                                                  "placeholder",
                                                  "horizontal",
                                                  "vertical",
                                                  "scrollSensitivity",
                                                  "size",
                                                  "alpha",
                                                  "mask",
                                                  "navigation",
                                                  "colors",
                                                  "referenceResolution",
                                                  "matchWidthOrHeight",
                                                  "scaleMode",
                                                  "sortingOrder",
                                                  "onClick",
                                                  "onValueChanged",
                                                  "onEndEdit",
                                                  "components",
                                                  "children"};

// Events by element type. A type that is absent here, such as Image or ScrollRect, has no events,
// and naming one on it is an error. Bind needs a matching branch for each pair listed.
const std::map<std::string, std::vector<std::string>, std::less<>> kEvents = {
    {"Button", {"onClick"}},          {"Toggle", {"onValueChanged"}},
    {"Slider", {"onValueChanged"}},   {"Scrollbar", {"onValueChanged"}},
    {"Dropdown", {"onValueChanged"}}, {"InputField", {"onValueChanged", "onEndEdit"}}};

std::string Join(const std::string& path, const std::string& key) {
    return path + "/" + key;
}

// Walks the JSON depth first and throws LayoutError at the first problem. The where and w
// arguments carry the JSON path of the value being read, such as /root/children/0/name, while el_
// carries the element path for the helper methods.
class Parser {
  public:
    std::shared_ptr<ElementDesc> Element(const json& j, const std::string& where,
                                         const std::string& parentPath) {
        // Until the name has been read this element has no path of its own, so the first checks
        // report the parent's path.
        if (!j.is_object()) throw LayoutError(where, parentPath, "an element must be an object");
        auto d = std::make_shared<ElementDesc>();
        // The json is const, and nlohmann's const operator[] requires the key to exist. That is
        // why contains is tested before each access, here and in the rest of the method.
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            throw LayoutError(Join(where, "name"), parentPath,
                              "every element needs a non-empty name");
        d->name = j["name"].get<std::string>();
        // The slash separates names in element paths and in the paths that toggles use to find
        // their group, so a name containing one would be ambiguous.
        if (d->name.find('/') != std::string::npos)
            throw LayoutError(Join(where, "name"), parentPath, "a name may not contain '/'");
        d->element = parentPath.empty() ? d->name : parentPath + "/" + d->name;
        el_ = d->element;
        // Unknown keys are errors, so a misspelt field is reported instead of being silently
        // ignored. This runs before the fields are read, but after el_ is set, so the message can
        // name the element.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kKeys.count(it.key()))
                throw LayoutError(Join(where, it.key()), el_, "unknown field '" + it.key() + "'");
        d->type = j.contains("type") ? String(j["type"], Join(where, "type")) : "Empty";
        if (!kTypes.count(d->type))
            throw LayoutError(Join(where, "type"), el_, "unknown element type '" + d->type + "'");
        if (j.contains("active")) d->active = Bool(j["active"], Join(where, "active"));
        if (j.contains("rect")) Rect(j["rect"], Join(where, "rect"), *d);
        // Calls fn with the value and its JSON path if the key is present, and otherwise leaves
        // the field in d unset. A JSON null counts as present, so it reaches the reader and fails
        // its type check rather than meaning "use the default".
        auto opt = [&](const char* key, auto fn) {
            if (j.contains(key)) fn(j[key], Join(where, key));
        };
        opt("color", [&](const json& v, const std::string& w) { d->color = ColorOf(v, w); });
        opt("textColor",
            [&](const json& v, const std::string& w) { d->textColor = ColorOf(v, w); });
        // Looked up while parsing, so a missing sprite fails the load before any object is
        // created. The description then shares ownership of the sprite.
        opt("sprite", [&](const json& v, const std::string& w) {
            const std::string name = String(v, w);
            d->sprite = SpriteRegistry::Find(name);
            if (!d->sprite) throw LayoutError(w, el_, "unknown sprite '" + name + "'");
        });
        opt("text", [&](const json& v, const std::string& w) { d->text = String(v, w); });
        opt("textId", [&](const json& v, const std::string& w) { d->textId = String(v, w); });
        opt("placeholder",
            [&](const json& v, const std::string& w) { d->placeholder = String(v, w); });
        opt("fontSize",
            [&](const json& v, const std::string& w) { d->fontSize = Number(v, w, 1, 1000); });
        opt("alignment",
            [&](const json& v, const std::string& w) { d->alignment = Alignment(v, w); });
        opt("wrap", [&](const json& v, const std::string& w) { d->wrap = Bool(v, w); });
        opt("interactable",
            [&](const json& v, const std::string& w) { d->interactable = Bool(v, w); });
        opt("raycastTarget",
            [&](const json& v, const std::string& w) { d->raycastTarget = Bool(v, w); });
        opt("imageType", [&](const json& v, const std::string& w) {
            d->imageType = OneOf(v, w, {"Simple", "Filled"});
        });
        opt("fillMethod", [&](const json& v, const std::string& w) {
            d->fillMethod = OneOf(v, w, {"Horizontal", "Vertical", "Radial360"});
        });
        opt("fillAmount",
            [&](const json& v, const std::string& w) { d->fillAmount = Number(v, w, 0, 1); });
        opt("fillOrigin", [&](const json& v, const std::string& w) {
            d->fillOrigin = static_cast<int>(Integer(v, w, 0, 3));
        });
        opt("fillClockwise",
            [&](const json& v, const std::string& w) { d->fillClockwise = Bool(v, w); });
        opt("isOn", [&](const json& v, const std::string& w) { d->isOn = Bool(v, w); });
        opt("group", [&](const json& v, const std::string& w) { d->group = String(v, w); });
        opt("toggleGroup",
            [&](const json& v, const std::string& w) { d->toggleGroup = Bool(v, w); });
        opt("allowSwitchOff",
            [&](const json& v, const std::string& w) { d->allowSwitchOff = Bool(v, w); });
        opt("minValue", [&](const json& v, const std::string& w) { d->minValue = Number(v, w); });
        opt("maxValue", [&](const json& v, const std::string& w) { d->maxValue = Number(v, w); });
        opt("value", [&](const json& v, const std::string& w) { d->value = Number(v, w); });
        opt("wholeNumbers",
            [&](const json& v, const std::string& w) { d->wholeNumbers = Bool(v, w); });
        opt("direction", [&](const json& v, const std::string& w) {
            d->direction =
                OneOf(v, w, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
        });
        opt("options", [&](const json& v, const std::string& w) {
            if (!v.is_array()) throw LayoutError(w, el_, "expected an array of texts");
            std::vector<std::string> texts;
            for (size_t i = 0; i < v.size(); ++i)
                texts.push_back(String(v[i], w + "/" + std::to_string(i)));
            d->options = texts;
        });
        opt("characterLimit", [&](const json& v, const std::string& w) {
            d->characterLimit = static_cast<int>(Integer(v, w, 0, 100000));
        });
        opt("horizontal", [&](const json& v, const std::string& w) { d->horizontal = Bool(v, w); });
        opt("vertical", [&](const json& v, const std::string& w) { d->vertical = Bool(v, w); });
        opt("scrollSensitivity",
            [&](const json& v, const std::string& w) { d->sensitivity = Number(v, w, 0, 10000); });
        opt("size",
            [&](const json& v, const std::string& w) { d->scrollSize = Number(v, w, 0, 1); });
        opt("alpha", [&](const json& v, const std::string& w) { d->alpha = Number(v, w, 0, 1); });
        opt("mask", [&](const json& v, const std::string& w) { d->mask = Bool(v, w); });
        opt("navigation", [&](const json& v, const std::string& w) {
            d->navigation = OneOf(v, w, {"None", "Horizontal", "Vertical", "Automatic"});
        });
        opt("colors", [&](const json& v, const std::string& w) { d->colors = Colors(v, w); });
        // Vec2 accepts zero and negative numbers, so the sign needs its own check here.
        opt("referenceResolution", [&](const json& v, const std::string& w) {
            d->referenceResolution = Vec2(v, w);
            if (d->referenceResolution->x <= 0 || d->referenceResolution->y <= 0)
                throw LayoutError(w, el_, "the reference resolution must be positive");
        });
        opt("matchWidthOrHeight",
            [&](const json& v, const std::string& w) { d->match = Number(v, w, 0, 1); });
        opt("scaleMode", [&](const json& v, const std::string& w) {
            d->scaleMode = OneOf(v, w, {"ScaleWithScreenSize", "Expand", "ConstantPixelSize"});
        });
        opt("sortingOrder", [&](const json& v, const std::string& w) {
            d->sortingOrder = static_cast<int>(Integer(v, w, -32768, 32767));
        });
        // kKeys accepts these three names on any element; this loop narrows them by type. For
        // example, "onClick" on a Slider passes the key check but is rejected here, because
        // kEvents gives a Slider only onValueChanged.
        for (const char* event : {"onClick", "onValueChanged", "onEndEdit"}) {
            if (!j.contains(event)) continue;
            const std::string w = Join(where, event);
            auto allowed = kEvents.find(d->type);
            if (allowed == kEvents.end() ||
                std::find(allowed->second.begin(), allowed->second.end(), event) ==
                    allowed->second.end())
                throw LayoutError(w, el_, "a " + d->type + " has no event " + event);
            // One name or an array of names is accepted: "start" gives one binding, and ["click",
            // "start"] gives two, which Bind adds in that order. An empty array gives none.
            std::vector<std::string> names;
            if (j[event].is_array()) {
                for (size_t i = 0; i < j[event].size(); ++i)
                    names.push_back(String(j[event][i], w + "/" + std::to_string(i)));
            } else {
                names.push_back(String(j[event], w));
            }
            for (const std::string& n : names) {
                const UiHandler* fn = UiHandlers::Find(n);
                if (!fn) throw LayoutError(w, el_, "unknown handler '" + n + "' for " + event);
                d->bindings.push_back({event, n, *fn});
            }
        }
        opt("components", [&](const json& v, const std::string& w) {
            if (!v.is_array()) throw LayoutError(w, el_, "expected an array of components");
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string wi = w + "/" + std::to_string(i);
                if (!v[i].is_object() || !v[i].contains("type"))
                    throw LayoutError(wi, el_, "a component needs a \"type\"");
                const std::string type = String(v[i]["type"], wi + "/type");
                auto b = Builders().find(type);
                if (b == Builders().end())
                    throw LayoutError(wi + "/type", el_, "unknown component type '" + type + "'");
                // Builders receive their arguments as text. A JSON string is passed without its
                // quotes and anything else as its JSON form, so 2.5 arrives as "2.5", true as
                // "true", and a nested array or object as JSON that the builder must parse itself.
                // The "type" key is left out.
                std::map<std::string, std::string> args;
                for (auto it = v[i].begin(); it != v[i].end(); ++it)
                    if (it.key() != "type")
                        args[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
                d->components.emplace_back(b->second, std::move(args));
            }
        });
        if (j.contains("children")) {
            const std::string w = Join(where, "children");
            if (!j["children"].is_array())
                throw LayoutError(w, el_, "expected an array of elements");
            for (size_t i = 0; i < j["children"].size(); ++i) {
                auto child = Element(j["children"][i], w + "/" + std::to_string(i), d->element);
                // Parsing the child moved el_ to the child's path or to one further down, so it is
                // set back to name this element again.
                el_ = d->element;
                d->children.push_back(std::move(child));
            }
        }
        return d;
    }

  private:
    std::string String(const json& v, const std::string& w) {
        if (!v.is_string()) throw LayoutError(w, el_, "expected a text");
        return v.get<std::string>();
    }
    bool Bool(const json& v, const std::string& w) {
        if (!v.is_boolean()) throw LayoutError(w, el_, "expected true or false");
        return v.get<bool>();
    }
    float Number(const json& v, const std::string& w, double lo = -1e7, double hi = 1e7) {
        if (!v.is_number()) throw LayoutError(w, el_, "expected a number");
        const double x = v.get<double>();
        // Both ends of the range are allowed. Written as a negation, the test would also refuse
        // NaN, for which both comparisons are false. The check is made on the double, before the
        // value is narrowed to float.
        if (!(x >= lo && x <= hi)) {
            std::ostringstream m;
            m << "expected a number from " << lo << " to " << hi;
            throw LayoutError(w, el_, m.str());
        }
        return static_cast<float>(x);
    }
    long long Integer(const json& v, const std::string& w, long long lo, long long hi) {
        // A number written with a fraction or exponent, even 3.0, is stored by nlohmann as
        // floating point and so is refused here. The ranges that callers pass all fit in an int,
        // which keeps their casts from losing anything.
        if (!v.is_number_integer()) throw LayoutError(w, el_, "expected a whole number");
        const long long x = v.get<long long>();
        if (x < lo || x > hi)
            throw LayoutError(
                w, el_,
                "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return x;
    }
    Vector2 Vec2(const json& v, const std::string& w) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw LayoutError(w, el_, "expected [x, y]");
        // Each part goes through Number with its default limits, so coordinates are held to -1e7
        // to 1e7, and a range error names the part, for instance /root/rect/size/1.
        return {Number(v[0], w + "/0"), Number(v[1], w + "/1")};
    }
    // Returns the matched text itself, compared with case. Configure later tests for these same
    // spellings, often with the last one as the fallback branch, so a word added to a list here
    // needs a branch there or it will be taken for another.
    std::string OneOf(const json& v, const std::string& w,
                      std::initializer_list<const char*> allowed) {
        const std::string s = String(v, w);
        std::string list;
        for (const char* a : allowed) {
            if (s == a) return s;
            list += list.empty() ? a : std::string(", ") + a;
        }
        throw LayoutError(w, el_, "'" + s + "' is not one of " + list);
    }
    Color ColorOf(const json& v, const std::string& w) {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // Length, leading '#' and hex digits are all checked up front, so the stoi calls below
            // get valid two-digit numbers and cannot throw.
            const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok) throw LayoutError(w, el_, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            // The index counts from the '#' at 0. For "#FF8000", byte(1) reads "FF" as 255,
            // byte(3) reads "80" as 128 and byte(5) reads "00" as 0; with no fourth pair, alpha is
            // 255.
            auto byte = [&](size_t i) {
                return static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16));
            };
            return Color::FromBytes(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // Alpha starts at 1, so a three-number array gives an opaque colour.
            float c[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < v.size(); ++i)
                c[i] = Number(v[i], w + "/" + std::to_string(i), 0, 1);
            return {c[0], c[1], c[2], c[3]};
        }
        throw LayoutError(w, el_,
                          "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1");
    }
    TextAnchor Alignment(const json& v, const std::string& w) {
        // The index of a name is cast straight to TextAnchor, so this table must stay in the order
        // of that enum's values 0 to 8. "MiddleCenter", for example, is index 4.
        static const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
        const std::string s = String(v, w);
        for (int i = 0; i < 9; ++i)
            if (s == names[i]) return static_cast<TextAnchor>(i);
        throw LayoutError(w, el_, "'" + s + "' is not an alignment (UpperLeft ... LowerRight)");
    }
    ColorBlock Colors(const json& v, const std::string& w) {
        if (!v.is_object()) throw LayoutError(w, el_, "expected an object of colours");
        // The whole block is later handed to SetColors, so a state the file does not name carries
        // the default of a fresh ColorBlock, not the colour the element had before.
        ColorBlock b;
        const std::pair<const char*, Color*> fields[] = {{"normal", &b.normalColor},
                                                         {"highlighted", &b.highlightedColor},
                                                         {"pressed", &b.pressedColor},
                                                         {"selected", &b.selectedColor},
                                                         {"disabled", &b.disabledColor}};
        for (auto it = v.begin(); it != v.end(); ++it) {
            bool known = false;
            for (auto& [key, out] : fields)
                if (it.key() == key) {
                    *out = ColorOf(*it, Join(w, key));
                    known = true;
                }
            if (!known)
                throw LayoutError(Join(w, it.key()), el_,
                                  "unknown colour state '" + it.key() + "'");
        }
        return b;
    }
    // The result does not depend on whether "anchor" is met before or after the explicit fields:
    // an explicit field overwrites what the preset set, and the preset fills only what is still
    // unset. So "anchor": "top" with "pivot": [0, 0] ends with both anchors at (0.5, 1) and the
    // pivot at (0, 0).
    void Rect(const json& v, const std::string& w, ElementDesc& d) {
        if (!v.is_object()) throw LayoutError(w, el_, "expected an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string k = it.key(), wk = Join(w, k);
            if (k == "anchor") {
                Preset(String(*it, wk), wk, d);
            } else if (k == "anchorMin") {
                d.anchorMin = Vec2(*it, wk);
            } else if (k == "anchorMax") {
                d.anchorMax = Vec2(*it, wk);
            } else if (k == "pivot") {
                d.pivot = Vec2(*it, wk);
            } else if (k == "position") {
                d.position = Vec2(*it, wk);
            } else if (k == "size") {
                d.size = Vec2(*it, wk);
            } else if (k == "scale") {
                d.scale = Vec2(*it, wk);
            } else if (k == "rotation") {
                d.rotation = Number(*it, wk, -360, 360);
            } else {
                throw LayoutError(wk, el_, "unknown rect field '" + k + "'");
            }
        }
    }
    void Preset(const std::string& name, const std::string& w, ElementDesc& d) {
        // Here y grows upwards, so "top-right" is (1, 1) and "bottom" is (0.5, 0). Both anchors
        // and the pivot take the same point.
        static const std::map<std::string, Vector2> points = {
            {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
            {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
            {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}}};
        if (name == "stretch") {
            // Unlike the point presets, "stretch" also defaults the size. Otherwise the size delta
            // already on the transform would stay in force on top of the stretched anchors.
            if (!d.anchorMin) d.anchorMin = Vector2{0, 0};
            if (!d.anchorMax) d.anchorMax = Vector2{1, 1};
            if (!d.pivot) d.pivot = Vector2{0.5f, 0.5f};
            if (!d.size) d.size = Vector2{0, 0};
            return;
        }
        auto it = points.find(name);
        if (it == points.end())
            throw LayoutError(w, el_,
                              "unknown anchor preset '" + name +
                                  "' (stretch, center, top, top-left, ... bottom-right)");
        if (!d.anchorMin) d.anchorMin = it->second;
        if (!d.anchorMax) d.anchorMax = it->second;
        if (!d.pivot) d.pivot = it->second;
    }
    // Path of the element being read, used by the helpers in their errors. Element has to set it
    // before calling a helper and again after each child.
    std::string el_;
};

// The value fields keep their defaults; each listener in Bind fills in the one that matches its
// event.
UiEventArgs Args(GameObject* sender) {
    UiEventArgs a;
    a.sender = sender;
    return a;
}

// Adds one listener per binding. The component found on the object decides which event is used,
// and the parser has already limited the event names by type. Build calls this after Configure, so
// the handlers are not yet attached while initial values are being set.
void Bind(GameObject& go, const ElementDesc& d) {
    // The listeners outlive this call, so they hold a Ref and ask it for the object each time they
    // run, instead of capturing the go parameter.
    Ref<GameObject> self(&go);
    for (const Binding& b : d.bindings) {
        // Copied into the closure, so the listener depends neither on the description nor on the
        // handler table.
        const UiHandler fn = b.fn;
        if (auto* button = go.GetComponent<Button>()) {
            button->onClick.AddListener([self, fn] { fn(Args(self.get())); });
        } else if (auto* toggle = go.GetComponent<Toggle>()) {
            toggle->onValueChanged.AddListener([self, fn](bool v) {
                UiEventArgs a = Args(self.get());
                a.boolValue = v;
                fn(a);
            });
        } else if (auto* slider = go.GetComponent<Slider>()) {
            // A Scrollbar is also a Slider, as the cast in Configure shows, so its onValueChanged
            // is bound here too.
            slider->onValueChanged.AddListener([self, fn](float v) {
                UiEventArgs a = Args(self.get());
                a.floatValue = v;
                fn(a);
            });
        } else if (auto* dropdown = go.GetComponent<Dropdown>()) {
            dropdown->onValueChanged.AddListener([self, fn](int v) {
                UiEventArgs a = Args(self.get());
                a.intValue = v;
                fn(a);
            });
        } else if (auto* field = go.GetComponent<InputField>()) {
            // The parser lets only these two events through for an InputField, so whatever is not
            // onEndEdit must be onValueChanged.
            auto& event = b.event == "onEndEdit" ? field->onEndEdit : field->onValueChanged;
            event.AddListener([self, fn](const std::string& v) {
                UiEventArgs a = Args(self.get());
                a.text = v;
                fn(a);
            });
        }
    }
}

// Finds the Text that an element's text settings apply to: its own for a Text, otherwise that of a
// child whose name must match the part UiFactory creates. Returns null if there is no such child
// or it has no Text, and Configure then skips those settings. Since Configure runs before the
// file's children are built, a layout child called "Text" is not mistaken for the label.
Text* LabelOf(GameObject& go, const ElementDesc& d) {
    if (d.type == "Text") return go.GetComponent<Text>();
    const char* child = d.type == "Toggle" ? "Label" : d.type == "Dropdown" ? "Label" : "Text";
    if (Transform* t = go.transform()->Find(child)) return t->gameObject()->GetComponent<Text>();
    return nullptr;
}

// Works in two steps: the branch for the type adds its components and parts, then each field that
// is set is written over them. The later blocks look for components instead of testing the type,
// so they must come after the branches, and a field reaches any type that has the component.
void Configure(GameObject& go, const ElementDesc& d) {
    const std::string label = d.text.value_or("");
    const std::string& t = d.type;
    if (t == "Canvas") {
        auto* c = go.AddComponent<Canvas>();
        if (d.referenceResolution) c->referenceResolution = *d.referenceResolution;
        if (d.match) c->matchWidthOrHeight = *d.match;
        // An empty optional compares unequal to any string, so a missing scaleMode fails both
        // tests. So does "ScaleWithScreenSize", which leaves the canvas in its initial mode.
        if (d.scaleMode == "Expand") c->scaleMode = Canvas::ScaleMode::Expand;
        if (d.scaleMode == "ConstantPixelSize") c->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        if (d.sortingOrder) c->sortingOrder = *d.sortingOrder;
    } else if (t == "Panel") {
        UiFactory::BuildPanel(go);
    } else if (t == "Image") {
        UiFactory::BuildImage(go);
    } else if (t == "Text") {
        UiFactory::BuildText(go, label);
    } else if (t == "Button") {
        UiFactory::BuildButton(go, label);
    } else if (t == "Toggle") {
        UiFactory::BuildToggle(go, label);
    } else if (t == "Slider") {
        UiFactory::BuildSlider(go);
    } else if (t == "Scrollbar") {
        // This builder needs to know up front whether the bar is vertical. The exact direction is
        // applied further down, in the Slider block.
        UiFactory::BuildScrollbar(
            go, d.direction && (*d.direction == "BottomToTop" || *d.direction == "TopToBottom"));
    } else if (t == "Dropdown") {
        UiFactory::BuildDropdown(go);
    } else if (t == "InputField") {
        UiFactory::BuildInputField(go);
    } else if (t == "ScrollRect") {
        UiFactory::BuildScrollRect(go);
    }
    RectTransform* r = RectTransform::Of(go);
    // SetAnchors takes both corners at once, so a corner the file leaves out is passed back with
    // its current value.
    if (d.anchorMin || d.anchorMax)
        r->SetAnchors(d.anchorMin.value_or(r->anchorMin()), d.anchorMax.value_or(r->anchorMax()));
    if (d.pivot) r->SetPivot(*d.pivot);
    if (d.size) r->SetSizeDelta(*d.size);
    if (d.position) r->SetAnchoredPosition(*d.position);
    if (d.scale) go.transform()->SetLocalScale({d.scale->x, d.scale->y, 1});
    if (d.rotation) go.transform()->SetLocalEulerAngles({0, 0, *d.rotation});

    // This is the Image on the object itself, whatever the type, so "color" on a Button tints its
    // background if the Image sits there. The label takes its colour from "textColor".
    if (auto* image = go.GetComponent<Image>()) {
        if (d.color) image->color = *d.color;
        if (d.sprite) image->sprite = d.sprite;
        // The parser admits only the listed words, so the last branch of each chain stands for the
        // one word not tested: Simple here and Radial360 below.
        if (d.imageType)
            image->type = *d.imageType == "Filled" ? Image::Type::Filled : Image::Type::Simple;
        if (d.fillMethod)
            image->fillMethod = *d.fillMethod == "Horizontal" ? Image::FillMethod::Horizontal
                                : *d.fillMethod == "Vertical" ? Image::FillMethod::Vertical
                                                              : Image::FillMethod::Radial360;
        if (d.fillAmount) image->SetFillAmount(*d.fillAmount);
        if (d.fillOrigin) image->fillOrigin = *d.fillOrigin;
        if (d.fillClockwise) image->fillClockwise = *d.fillClockwise;
        if (d.raycastTarget) image->raycastTarget = *d.raycastTarget;
    }
    if (Text* text = LabelOf(go, d)) {
        // A Dropdown's label is left to RefreshShownValue below, so "text" is not written to it.
        if (d.text && t != "Dropdown") text->SetText(*d.text);
        if (d.textId) text->textId = *d.textId;
        if (d.fontSize) text->fontSize = *d.fontSize;
        if (d.alignment) text->alignment = *d.alignment;
        if (d.wrap) text->wrap = *d.wrap;
        // On a Text element "color" means the colour of the letters. "textColor" is applied
        // afterwards, so it wins when both are given.
        if (t == "Text" && d.color) text->color = *d.color;
        if (d.textColor) text->color = *d.textColor;
        if (t == "Text" && d.raycastTarget) text->raycastTarget = *d.raycastTarget;
    }
    if (auto* s = go.GetComponent<Selectable>()) {
        if (d.interactable) s->SetInteractable(*d.interactable);
        if (d.colors) s->SetColors(*d.colors);
        if (d.navigation)
            s->navigation.mode = *d.navigation == "None"         ? Navigation::Mode::None
                                 : *d.navigation == "Horizontal" ? Navigation::Mode::Horizontal
                                 : *d.navigation == "Vertical"   ? Navigation::Mode::Vertical
                                                                 : Navigation::Mode::Automatic;
    }
    // Loading should not look like a change made by the user, so the starting state is set without
    // notification, as are the values of the controls below.
    if (auto* toggle = go.GetComponent<Toggle>(); toggle && d.isOn)
        toggle->SetIsOnWithoutNotify(*d.isOn);
    if (auto* slider = go.GetComponent<Slider>()) {
        if (d.direction)
            slider->SetDirection(*d.direction == "RightToLeft"   ? Slider::Direction::RightToLeft
                                 : *d.direction == "BottomToTop" ? Slider::Direction::BottomToTop
                                 : *d.direction == "TopToBottom" ? Slider::Direction::TopToBottom
                                                                 : Slider::Direction::LeftToRight);
        // The range and the whole-number mode come before the value, so the value is set against
        // its final limits. With minValue 10, maxValue 20 and value 15, the range is already 10 to
        // 20 when 15 arrives.
        if (d.minValue) slider->SetMinValue(*d.minValue);
        if (d.maxValue) slider->SetMaxValue(*d.maxValue);
        if (d.wholeNumbers) slider->SetWholeNumbers(*d.wholeNumbers);
        if (d.value) slider->SetValueWithoutNotify(*d.value);
        // On a plain Slider the cast gives null, and "size" is ignored.
        if (auto* bar = dynamic_cast<Scrollbar*>(slider); bar && d.scrollSize)
            bar->SetSize(*d.scrollSize);
    }
    if (auto* dropdown = go.GetComponent<Dropdown>()) {
        // Options go in before the index that selects one of them. The index comes from the same
        // float field a slider uses and is cut to a whole number, so 2.7 selects 2. The shown text
        // is refreshed last, when both are in place.
        if (d.options) dropdown->AddOptions(*d.options);
        if (d.value) dropdown->SetValueWithoutNotify(static_cast<int>(*d.value));
        dropdown->RefreshShownValue();
    }
    if (auto* field = go.GetComponent<InputField>()) {
        // The limit is set before the text, so the starting text already meets it.
        if (d.characterLimit) field->SetCharacterLimit(*d.characterLimit);
        if (d.text) field->SetTextWithoutNotify(*d.text);
        if (d.placeholder) field->placeholder()->SetText(*d.placeholder);
    }
    if (auto* scroll = go.GetComponent<ScrollRect>()) {
        if (d.horizontal) scroll->horizontal = *d.horizontal;
        if (d.vertical) scroll->vertical = *d.vertical;
        if (d.sensitivity) scroll->scrollSensitivity = *d.sensitivity;
    }
    if (d.alpha) go.AddComponent<CanvasGroup>()->alpha = *d.alpha;
    // The lookup avoids a second RectMask2D when one is already there. "mask": false merely adds
    // nothing; it does not remove a mask that the type's builder made.
    if (d.mask && *d.mask && !go.GetComponent<RectMask2D>()) go.AddComponent<RectMask2D>();
    // "allowSwitchOff" is read only together with "toggleGroup": true and has no effect without
    // it.
    if (d.toggleGroup && *d.toggleGroup) {
        auto* g = go.AddComponent<ToggleGroup>();
        if (d.allowSwitchOff) g->allowSwitchOff = *d.allowSwitchOff;
    }
}

// Fills an object that already exists: its own settings, then extra components, event bindings and
// finally children, each built the same way. Object factories call this, so it should work from go
// and the description alone and not rely on the state of the load that first ran it.
void Build(GameObject& go, const std::shared_ptr<const ElementDesc>& desc) {
    const ElementDesc& d = *desc;
    Configure(go, d);
    // Builders run after Configure, so they can find the components of the element's type, but
    // before the children from the file exist.
    for (auto& [builder, args] : d.components) {
        try {
            builder(go, args);
        } catch (const std::exception& e) {
            // Any standard exception from a builder is rewrapped so that the message names the
            // element it came from.
            throw LayoutError("", d.element, e.what());
        }
    }
    Bind(go, d);
    // A scroll view's children are its content's.
    Transform* into = go.transform();
    // Without a content object the children go under the element itself. ResolveGroups makes the
    // same choice and has to be kept in step with this.
    if (d.type == "ScrollRect")
        if (auto* s = go.GetComponent<ScrollRect>(); s && s->content())
            into = s->content()->transform();
    for (const auto& child : d.children) {
        GameObject* c = GameObject::Create(child->name, into);
        // The child stays inactive while its subtree is being built and takes the state given in
        // the file only at the end.
        c->SetActive(false);
        // The lambda shares ownership of the child's description, so the description outlives the
        // load for as long as the object keeps its factory. The first build goes through this same
        // factory.
        auto factory = std::make_shared<const ObjectFactory>(
            [child](GameObject& root) { Build(root, child); });
        c->SetFactory(factory);
        (*factory)(*c);
        c->SetActive(child->active);
    }
}

// Toggles name their group by a path from the layout root.
void ResolveGroups(GameObject& root, GameObject& go, const ElementDesc& d,
                   const std::string& file) {
    // Runs after the whole tree is built, because a toggle may name a group that comes later in
    // the file. The path leaves out the root's name: under a root called "Menu", "Options/Sizes"
    // is searched from Menu downwards, while "Menu" alone means the root itself.
    if (d.group) {
        Transform* t =
            *d.group == root.name() ? root.transform() : root.transform()->Find(*d.group);
        ToggleGroup* g = t ? t->gameObject()->GetComponent<ToggleGroup>() : nullptr;
        if (!g)
            throw LayoutError("", d.element,
                              "group '" + *d.group +
                                  "' is not an element with \"toggleGroup\": true (in " + file +
                                  ")");
        // The group must exist whatever the element's type is, but only a Toggle joins it.
        if (auto* toggle = go.GetComponent<Toggle>()) toggle->SetGroup(g);
    }
    // The same parent as in Build; if the two differed, the indexes below would pick the wrong
    // objects.
    Transform* from = go.transform();
    if (d.type == "ScrollRect")
        if (auto* s = go.GetComponent<ScrollRect>(); s && s->content())
            from = s->content()->transform();
    // Counting from the end skips the parts made by builders. With 3 such parts and 2 children
    // from the file, childCount is 5, so i = 0 gives 5 - 2 + 0 = 3 and i = 1 gives 4. Objects and
    // descriptions are walked in step, so nothing may be added after the file's children before
    // this runs.
    for (size_t i = 0; i < d.children.size(); ++i) {
        // Built children come after the parts the type's builder made.
        const int index =
            from->childCount() - static_cast<int>(d.children.size()) + static_cast<int>(i);
        if (Transform* c = from->GetChild(index))
            ResolveGroups(root, *c->gameObject(), *d.children[i], file);
    }
}

// Empty parts are left out. A full message reads: menu.json: element 'Menu/Play': unknown handler
// 'go' for onClick (at /root/children/0/onClick).
std::string Message(std::string_view source, const LayoutError& e) {
    std::string m(source);
    m += ": ";
    if (!e.element.empty()) m += "element '" + e.element + "': ";
    m += e.what();
    if (!e.where.empty()) m += " (at " + e.where + ")";
    return m;
}

}  // namespace

// Parses, builds and links the groups, in that order. Layout errors are returned in the result's
// error text instead of being thrown, and root is assigned only on success.
UiLayoutResult UiLayout::LoadString(std::string_view text, std::string_view sourceName,
                                    Transform* parent) {
    UiLayoutResult result;
    json j;
    try {
        j = ParseJsonText(text);
    } catch (const JsonTextError& e) {
        result.error = std::string(sourceName) + ": not valid JSON: " + Describe(e);
        return result;
    }
    std::shared_ptr<ElementDesc> desc;
    try {
        if (!j.is_object() || !j.contains("root"))
            throw LayoutError("", "", "a layout is an object with a \"root\" element");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "root" && it.key() != "format")
                throw LayoutError("/" + it.key(), "", "unknown field '" + it.key() + "'");
        // A missing "format" is accepted; if it is given, it must equal 1.
        if (j.contains("format") && j["format"] != 1)
            throw LayoutError("/format", "", "unsupported format (this game reads format 1)");
        // The empty parent path makes the root's element path just its name.
        desc = Parser().Element(j["root"], "/root", "");
    } catch (const LayoutError& e) {
        result.error = Message(sourceName, e);
        return result;
    }
    // A Canvas is created at the top level, so the caller's parent is ignored for it.
    if (desc->type == "Canvas") parent = nullptr;
    GameObject* root = GameObject::Create(desc->name, parent);
    // Stays inactive until the children are built and the groups are linked, so a load that fails
    // halfway has not activated the root.
    root->SetActive(false);
    auto factory =
        std::make_shared<const ObjectFactory>([desc](GameObject& go) { Build(go, desc); });
    root->SetFactory(factory);
    // Both handlers below destroy the partly built root before returning. LayoutError has to be
    // caught first: it is also a std::exception, and the general handler would drop its element
    // and JSON paths.
    try {
        (*factory)(*root);
        ResolveGroups(*root, *root, *desc, std::string(sourceName));
    } catch (const LayoutError& e) {
        DestroyImmediate(root);
        result.error = Message(sourceName, e);
        return result;
    } catch (const std::exception& e) {
        DestroyImmediate(root);
        result.error = std::string(sourceName) + ": " + e.what();
        return result;
    }
    root->SetActive(desc->active);
    result.root = root;
    return result;
}

UiLayoutResult UiLayout::LoadFile(const std::filesystem::path& file, Transform* parent) {
    std::string text;
    // On a failed read, r carries the error text written by ReadOutsideFile, and its root has not
    // been assigned.
    if (UiLayoutResult r; !ReadOutsideFile(file, kContentFile, text, r.error)) return r;
    return LoadString(text, file.string(), parent);
}

}  // namespace engine
