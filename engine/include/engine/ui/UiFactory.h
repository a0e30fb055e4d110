#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// Builds UI elements with their usual parts, named so paths and child indices are
// predictable (the layout loader uses the same builders):
//   Canvas        Canvas + RectTransform
//   Panel         Image
//   Image, Text   the graphic
//   Button        Image (target) ; child 0 "Text"
//   Toggle        child 0 "Background" (Image, target) with child "Checkmark";
//                 child 1 "Label"
//   Slider        child 0 "Background"; child 1 "Fill Area" / "Fill";
//                 child 2 "Handle Slide Area" / "Handle"
//   Scrollbar     Image ; child 0 "Sliding Area" / "Handle"
//   Dropdown      Image (target) ; child 0 "Label" (caption) ; child 1 "Arrow"
//   InputField    Image (target) ; child 0 "Placeholder" ; child 1 "Text"
//   ScrollRect    Image ; child 0 "Viewport" (RectMask2D) / "Content" ;
//                 child 1 "Scrollbar Horizontal" ; child 2 "Scrollbar Vertical"
// Every element gets a RectTransform; the caller sets its rectangle.
namespace UiFactory {
GameObject* CreateElement(const std::string& name, Transform* parent);
GameObject* CreateCanvas(const std::string& name = "Canvas");
GameObject* CreatePanel(const std::string& name, Transform* parent);
GameObject* CreateImage(const std::string& name, Transform* parent);
GameObject* CreateText(const std::string& name, Transform* parent, const std::string& text = "");
GameObject* CreateButton(const std::string& name, Transform* parent, const std::string& label = "");
GameObject* CreateToggle(const std::string& name, Transform* parent, const std::string& label = "");
GameObject* CreateSlider(const std::string& name, Transform* parent);
GameObject* CreateScrollbar(const std::string& name, Transform* parent, bool vertical);
GameObject* CreateDropdown(const std::string& name, Transform* parent);
GameObject* CreateInputField(const std::string& name, Transform* parent);
GameObject* CreateScrollRect(const std::string& name, Transform* parent);
// The same parts built onto an existing object (a layout factory builds onto the
// object Instantiate made).
void BuildPanel(GameObject& root);
void BuildImage(GameObject& root);
void BuildText(GameObject& root, const std::string& text);
void BuildButton(GameObject& root, const std::string& label);
void BuildToggle(GameObject& root, const std::string& label);
void BuildSlider(GameObject& root);
void BuildScrollbar(GameObject& root, bool vertical);
void BuildDropdown(GameObject& root);
void BuildInputField(GameObject& root);
void BuildScrollRect(GameObject& root);
// Places an element: anchors, pivot, anchored position and size.
void SetRect(GameObject& element, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
             Vector2 position, Vector2 size);
// Fills the parent (anchors 0..1, no offsets).
void Stretch(GameObject& element);
}  // namespace UiFactory

}  // namespace engine
