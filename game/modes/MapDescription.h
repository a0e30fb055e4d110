#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleGround.h"
#include "engine/core/Math.h"

namespace zarnoth {

// A map file that cannot be used. The message names the file, the place in it
// (a JSON pointer such as /props/3/size) and what was wrong.
class MapDescriptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Half the side of the square in the middle of every map where the armies meet. Props
// stay out of it: inside it the floor is level and clear but for the ground the map
// describes for it (hills, rocks, walls, shallow water).
inline constexpr float kBattleAreaHalfSize = 20.0f;
// How far the floor of the battle area may rise or sink from the spawn points.
inline constexpr float kBattleAreaFlatness = 0.15f;

enum class PrimitiveShape { Box, Sphere, Cylinder, Cone, Capsule };

// Surface patterns drawn into small procedural textures.
enum class GroundPattern { None, Noise, Tiles, Planks, Grid, Checker };

// One primitive as it stands in the world, after prefabs and layouts were expanded.
struct MapPrimitive {
    std::string name;
    PrimitiveShape shape = PrimitiveShape::Box;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 size{1, 1, 1};  // world size along the primitive's own axes
    engine::Color color = engine::Color::white();
    bool collider = true;
    bool unlit = false;  // glows: lamps, screens, lava
    std::string source;  // JSON pointer of the entry that made it
};

enum class Relief { Dunes, Mountains, Crater, Island, Hills };

struct GroundSpec {
    enum class Kind { None, Plane, HeightField };
    Kind kind = Kind::Plane;
    float y = 0;
    engine::Vector2 size{120, 120};  // plane: width and depth; height field: side in x and z
    engine::Color color{0.4f, 0.6f, 0.3f, 1};
    GroundPattern pattern = GroundPattern::Noise;
    float patternTile = 4;                   // world units per texture repeat
    engine::Color patternColor{0, 0, 0, 1};  // second colour of two-colour patterns
    // Height field.
    int cells = 64;
    Relief relief = Relief::Hills;
    float height = 4;
    float wavelength = 20;
    float flat = 25;   // half side (or radius) of the flat middle
    float blend = 12;  // distance over which the relief rises from the flat middle
    unsigned seed = 1;
    engine::Color peakColor{1, 1, 1, 1};
    float peakFrom = 1e9f;  // triangles above this height take peakColor (snow, rims)
    bool layerAirport = false;

    float cellSize() const { return size.x / static_cast<float>(cells); }
    // Height above `y` at a point of the world plane (0 outside the field).
    float HeightAt(float x, float z) const;
    // (cells + 1)^2 heights, row-major with rows along z, starting at the -x, -z corner.
    std::vector<float> Heights() const;
};

struct WaterSpec {
    bool present = false;
    float y = -0.5f;
    float size = 400;
    engine::Color color{0.15f, 0.4f, 0.75f, 0.8f};
};

struct SkySpec {
    engine::Color top{0.25f, 0.45f, 0.8f, 1};
    engine::Color horizon{0.75f, 0.85f, 0.95f, 1};
    engine::Color ground{0.35f, 0.33f, 0.3f, 1};
};

struct FogSpec {
    bool enabled = false;
    bool linear = false;
    engine::Color color{0.6f, 0.7f, 0.8f, 1};
    float density = 0.01f;
    float start = 20, end = 150;
};

struct SunSpec {
    engine::Vector3 rotation{50, -30, 0};
    engine::Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1.1f;
    float shadowStrength = 0.8f;
};

struct AnchorSpec {
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler degrees
};

struct CameraSpec {
    engine::Vector3 position{0, 18, -36};
    engine::Vector3 lookAt{0, 0, 0};
    float fieldOfView = 55;
};

struct EffectSpec {
    enum class Kind { Smoke, Embers, Sparkles };
    Kind kind = Kind::Smoke;
    engine::Vector3 position;
    float scale = 1;
};

// Named empty points the scene code hangs its own objects on (menu scene).
struct NamedAnchor {
    std::string name;
    AnchorSpec frame;
};

// A hill of the battle area as it is drawn: the shape the units climb, in its colour.
struct HillSpec {
    BattleGround::Hill shape;
    engine::Color color = engine::Color::white();
    std::string source;  // JSON pointer of the entry that made it
};

// A whole map as the scene builder needs it.
struct MapDescription {
    std::string file;
    std::string title;
    SkySpec sky;
    engine::Color ambient{0.35f, 0.37f, 0.42f, 1};
    FogSpec fog;
    SunSpec sun;
    float shadowDistance = 70;
    // The colour grading table: content/luts/<name>.cube.
    std::string colorGrading = "neutral";
    GroundSpec ground;
    WaterSpec water;
    // Battle maps: the two spawn points. The menu has none (`battle` false).
    bool battle = true;
    AnchorSpec armyPos1, armyPos2;
    // Battle maps: the ground of the battle area (hills, rocks, walls, shallow water);
    // empty for a level, clear floor.
    BattleGround terrain;
    std::vector<HillSpec> hills;
    CameraSpec camera;
    std::vector<MapPrimitive> primitives;
    std::vector<EffectSpec> effects;
    std::vector<NamedAnchor> anchors;
};

// Reads and checks one map. `fileName` is only used in messages. Throws
// MapDescriptionError on the first fault.
MapDescription ParseMapDescription(std::string_view text, std::string_view fileName);
MapDescription LoadMapDescription(const std::filesystem::path& file);

}  // namespace zarnoth
