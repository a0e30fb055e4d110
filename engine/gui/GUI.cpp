/*
 * Turns immediate-mode GUI calls into overlay items, appended in call order. Colour and skin live
 * in a state object belonging to the current engine's run, so a change affects later calls in that
 * run. Text calls measure the string to place it within its rectangle; boxes add a background item
 * before their text.
 */
#include "engine/gui/GUI.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// The colour and skin that a run draws with.
struct GuiState {
    GuiState() {
        // Gives boxes a default look: text anchored at the top centre over a translucent dark
        // background made from a single pixel.
        skin.box.alignment = TextAnchor::UpperCenter;
        auto bg = std::make_shared<Texture>(1, 1);
        bg->SetPixel(0, 0, {0.1f, 0.1f, 0.1f, 0.6f});
        bg->Apply();
        skin.box.normal.background = bg;
    }
    Color color = Color::white();
    GUISkin skin;
};

GuiState& S() {
    return Engine::Current().RunState<GuiState>();
}

float SizeOf(const GUIStyle& style) {
    // A font size of 0 or less means the default size.
    return static_cast<float>(style.fontSize > 0 ? style.fontSize : GUI::kDefaultFontSize);
}

void PushTexture(OverlayItem::Kind kind, const Rect& rect,
                 const std::shared_ptr<Texture>& texture) {
    OverlayItem item;
    item.kind = kind;
    item.rect = rect;
    item.texture = texture;
    // A one-pixel texture is a solid colour: record the colour the player sees.
    item.color = texture->width() == 1 && texture->height() == 1
                     ? S().color * texture->GetPixel(0, 0)
                     : S().color;
    Overlay::Items().push_back(std::move(item));
}
}  // namespace

void GUI::Label(const Rect& rect, const std::string& text) {
    Label(rect, text, S().skin.label);
}

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    // Empty text adds no item, so a box without text is just its background.
    if (text.empty()) return;
    OverlayItem item;
    item.kind = OverlayItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.fontSize = SizeOf(style);
    item.color = style.normal.textColor * S().color;
    Vector2 size = Overlay::MeasureText(text, item.fontSize);
    // The anchor value encodes a 3 by 3 grid: the remainder picks the column, the quotient the
    // row. Value 4 gives 0.5 and 0.5, so text 40 wide in a rectangle 100 wide starts 30 in. Text
    // larger than the rectangle gets a negative offset and sticks out.
    const int a = static_cast<int>(style.alignment);
    const float fx = static_cast<float>(a % 3) * 0.5f, fy = static_cast<float>(a / 3) * 0.5f;
    item.textPosition = {rect.x + (rect.width - size.x) * fx, rect.y + (rect.height - size.y) * fy};
    Overlay::Items().push_back(std::move(item));
}

void GUI::Box(const Rect& rect, const std::string& text) {
    Box(rect, text, S().skin.box);
}

void GUI::Box(const Rect& rect, const std::string& text, const GUIStyle& style) {
    // Pushed before the label so that the text comes after its background in the list.
    if (style.normal.background) PushTexture(OverlayItem::Kind::Box, rect, style.normal.background);
    Label(rect, text, style);
}

void GUI::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture) {
    // A null texture adds nothing.
    if (texture) PushTexture(OverlayItem::Kind::Texture, rect, texture);
}

Color GUI::color() {
    return S().color;
}
void GUI::SetColor(Color c) {
    S().color = c;
}
// Returns the live skin, so edits through the reference apply to later calls that use the default
// styles.
GUISkin& GUI::skin() {
    return S().skin;
}

Vector2 GUI::CalcSize(const std::string& text, const GUIStyle& style) {
    // Uses the same font size rule as Label, so the result matches the size Label aligns with.
    return Overlay::MeasureText(text, SizeOf(style));
}

void GUI::RegisterGlyphs(const std::string& text) {
    Overlay::RegisterGlyphs(text);
}

const std::vector<OverlayItem>& GUI::Drawn() {
    return Overlay::Items();
}

}  // namespace engine
