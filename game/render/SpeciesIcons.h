#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Texture;
struct Sprite;
}  // namespace engine

namespace zarnoth {

struct SpeciesIconSet;

// The picture of every pure species (its body with its own head) for the animal
// lists, the shop and the fusion machine: 128x128, seen three-quarter from the
// front, lit by a light of its own, on a transparent background, the animal
// filling the frame. Each icon is a texture and the sprite "icon/<nameID>" in
// engine::SpriteRegistry, so UI layouts can name it.
//
// Headless (the null renderer) or with no renderer at all the textures and sprites
// exist at their size, so callers work, but they hold no picture: every pixel
// is transparent.
class SpeciesIcons {
  public:
    static constexpr int iconSize = 128;

    // Renders one icon per catalogue row (SpeciesTable) and registers
    // the sprites. Each animal is built far below the scene, drawn by a camera of
    // its own into a render texture, copied out and destroyed before this returns,
    // so nothing stays in the scene and the scene's cameras never see it. The
    // icons are made once; a later call only registers the sprites again (after a
    // registry clear). False, with nothing made, while the catalogue is empty.
    static bool RenderAll();
    static bool made();

    // The icon of catalogue row `index` or of the species with that text id,
    // rendering every icon on the first request; null outside the catalogue.
    static std::shared_ptr<engine::Texture> GetIcon(int index);
    static std::shared_ptr<engine::Texture> GetIcon(std::string_view nameID);
    static std::shared_ptr<const engine::Sprite> GetSprite(int index);
    // "icon/<nameID>".
    static std::string SpriteName(std::string_view nameID);

    // Sets `camera` (square, as the icons are) to the icon's lens and puts it where it
    // sees `animal` from the icon's three-quarter view, the animal's renderers
    // filling most of the frame, the clip planes tight around them.
    static void FrameAnimal(engine::Camera& camera, engine::GameObject& animal);

  private:
    // The icons of the session the running engine belongs to.
    static SpeciesIconSet& set();
};

// The rendered icons, one per catalogue row; empty until they are made. They are
// textures drawn by the run's own renderer, so each game session makes its own.
struct SpeciesIconSet {
    std::vector<std::shared_ptr<const engine::Sprite>> icons;
};

}  // namespace zarnoth
