/*
 * Turns the JSON text of a map into a MapDescription, throwing MapDescriptionError at the first
 * value that breaks a rule. ParseMapDescription wraps the document in a Node, and one Reader walks
 * the tree and fills the map in place. Props, rocks, walls and water end up as flat lists of
 * primitives in world space, with prefabs and layouts already expanded. Later steps lean on
 * earlier ones: props need the ground and the prefabs, and terrain needs the spawn points. The
 * relief functions at the top depend only on the GroundSpec and the point asked for, so the reader
 * can stand props on a height field before any mesh exists.
 */
#include "modes/MapDescription.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "engine/platform/JsonText.h"
#include "engine/platform/OutsideFile.h"

namespace zarnoth {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Json = nlohmann::json;

namespace {

// Bounds each component of a position in both directions, and also the radii of circle and scatter
// layouts.
constexpr float kMaxCoordinate = 1000;
constexpr float kMaxSize = 1000;
// Limits the copies one layout makes. For a grid it bounds each axis and also the product of the
// three.
constexpr int kMaxLayoutCount = 400;
// Counts primitives after expansion, not entries in the file: 400 copies of a prefab with 15 parts
// fill it exactly, and one more part anywhere makes Emit fail.
constexpr size_t kMaxPrimitives = 6000;
// Collider tops this far above the floor already stop a runner.
constexpr float kStepTolerance = 0.25f;
// Above this height over the floor nothing is in a runner's way.
constexpr float kHeadroom = 3.0f;
// Rise per unit of distance a hill may have where it meets the floor.
constexpr float kSteepestHill = 0.9f;
// How deep shallow water stands over the floor.
constexpr float kWaterDepth = 0.25f;
// Room every spawn point keeps from the rocks and walls.
constexpr float kSpawnRoom = 1.5f;

// Stream output drops trailing zeros, so messages read "0.9" where std::to_string would give
// "0.900000".
std::string Fixed(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// ---- Relief ---------------------------------------------------------------

float Hash(unsigned seed, int x, int z) {
    // Negative lattice points are fine: the casts and products wrap modulo 2^32, which is well
    // defined for unsigned values. Changing any constant here reshapes every height field and
    // moves every scattered prop of the existing maps.
    unsigned h = seed * 0x9E3779B9u ^ static_cast<unsigned>(x) * 0x85EBCA6Bu ^
                 static_cast<unsigned>(z) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Keeps the low 24 bits, which a float holds exactly, and divides by 2^24 - 1 so that both 0
    // and 1 can occur.
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

// Expects t in 0..1. The slope is zero at both ends, so neighbouring noise cells and blend zones
// join without a crease; t = 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

float SmoothStep(float a, float b, float x) {
    // Equal edges become a hard step instead of a division by zero. An island needs this where its
    // shore noise is 0 and the shore falls exactly on the flat radius.
    if (b <= a) return x < a ? 0.0f : 1.0f;
    return Smooth(std::clamp((x - a) / (b - a), 0.0f, 1.0f));
}

// Value noise in 0..1 with a lattice spacing of one unit.
float ValueNoise(unsigned seed, float x, float z) {
    // Floor, not a plain cast, picks the cell: x = -0.3 belongs to cell -1 with a fraction of 0.7.
    // A cast would give cell 0 and a negative fraction, which Smooth isn't made for.
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = Smooth(x - fx), tz = Smooth(z - fz);
    const float a = Hash(seed, ix, iz), b = Hash(seed, ix + 1, iz);
    const float c = Hash(seed, ix, iz + 1), d = Hash(seed, ix + 1, iz + 1);
    // Blends along x on the near and the far row of the cell, then between the two rows along z.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

// Four octaves, 0..1.
float Fbm(unsigned seed, float x, float z) {
    // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so dividing by their total brings
    // the result back to 0..1.
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int o = 0; o < 4; ++o) {
        // Each octave gets its own seed, otherwise all four would show the same pattern at
        // different sizes.
        sum += amplitude * ValueNoise(seed + static_cast<unsigned>(o) * 101u, x, z);
        total += amplitude;
        // A factor slightly off 2 keeps the lattice lines of the octaves from falling on each
        // other away from the origin.
        x *= 2.03f;
        z *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum / total;
}

}  // namespace

// Gives the relief alone, without adding y, and 0 for a ground that is no height field. Inside the
// flat middle every relief comes out as 0, which is what keeps a battle area level. Dunes,
// mountains and hills measure that middle as a square, by the larger of |x| and |z|; crater and
// island measure it as a circle.
float GroundSpec::HeightAt(float x, float z) const {
    if (kind != Kind::HeightField) return 0;
    const float square = std::max(std::fabs(x), std::fabs(z));
    const float radial = std::sqrt(x * x + z * z);
    // Keeps the divisions below from meeting a zero or negative wavelength in a GroundSpec that
    // was not filled by the reader.
    const float wl = std::max(wavelength, 0.1f);
    const float n = Fbm(seed, x / wl, z / wl);
    switch (relief) {
        // Sine ridges repeat every wavelength along x and are bent sideways by a slower sine along
        // z. Ridge and noise factor both stay within 0..1, so dunes never rise above height.
        case Relief::Dunes: {
            const float m = SmoothStep(flat, flat + blend, square);
            const float ridge =
                0.5f + 0.5f * std::sin(x / wl * 6.2831853f + 1.7f * std::sin(z / wl * 2.1f));
            return height * m * ridge * (0.55f + 0.45f * n);
        }
        // The land climbs towards the edge of the field, from a quarter of its strength at the
        // flat middle to full strength at the border. The noise factor reaches 0.35 + 0.65 * 1.6 =
        // 1.39, so single peaks can stand above height.
        case Relief::Mountains: {
            const float m = SmoothStep(flat, flat + blend, square);
            // The flat middle may reach the very edge of the field, which would make this span 0;
            // the lower bound of 1 avoids dividing by it.
            const float rise =
                std::clamp((square - flat) / std::max(size.x * 0.5f - flat, 1.0f), 0.0f, 1.0f);
            return height * m * (0.25f + 0.75f * rise) * (0.35f + 0.65f * n * n * 1.6f);
        }
        // With flat 40 and blend 10 the floor is level up to a radius of 40, climbs to the rim at
        // 50, then sinks until 70, where about 0.3 of the height is left.
        case Relief::Crater: {
            const float rim = flat + blend;
            if (radial <= rim) return height * SmoothStep(flat, rim, radial) * (0.9f + 0.1f * n);
            const float fall = SmoothStep(rim, rim + 2 * blend, radial);
            return height * (1 - 0.7f * fall) * (0.85f + 0.3f * n);
        }
        // Heights go down from 0 here: the land drops to -height beyond the shore. The noise by
        // angle moves the shore outwards by up to half of blend, so with flat 40 and blend 10 it
        // lies between 40 and 45 and the full depth is reached by 55 at the latest. The second
        // term adds bumps of at most 0.15 up or down, fading in from the flat middle.
        case Relief::Island: {
            const float angle = std::atan2(z, x);
            const float shore = flat + blend * 0.5f * ValueNoise(seed, angle * 2.0f + 10.0f, 0.5f);
            return -height * SmoothStep(shore, shore + blend, radial) +
                   0.3f * (n - 0.5f) * SmoothStep(flat, shore, radial);
        }
        case Relief::Hills:
            return height * SmoothStep(flat, flat + blend, square) * n;
    }
    // Reached only by a relief value that the switch does not name.
    return 0;
}

// Samples the corners of the cells, so there is one more sample than cells on each side: 4 cells
// give 25 heights. Rows run along z and columns along x, starting at the corner with the lowest x
// and z, so the height of column c in row r is at r * (cells + 1) + c. One half size serves both
// axes, which relies on the field being square.
std::vector<float> GroundSpec::Heights() const {
    const int n = cells + 1;
    const float cell = cellSize();
    const float half = size.x * 0.5f;
    std::vector<float> out;
    out.reserve(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            out.push_back(HeightAt(-half + static_cast<float>(c) * cell,
                                   -half + static_cast<float>(r) * cell));
    return out;
}

namespace {

// ---- Reading --------------------------------------------------------------

// A JSON value together with its place in the file, for messages.
class Node {
  public:
    // Stores references to the value and the file name, so both must outlive the Node. A Json
    // built on the spot has to be kept in a local variable first, as ReadProp and ReadAnchors do.
    Node(const Json& value, std::string path, const std::string& file)
        : value_(value), path_(std::move(path)), file_(file) {}

    // Produces messages such as "desert.json: /props/3/size/1: expected a number", with "/" for
    // the root. Being noreturn, it lets Choice end without a return value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw MapDescriptionError(file_ + ": " + (path_.empty() ? std::string("/") : path_) + ": " +
                                  what);
    }
    const std::string& path() const { return path_; }
    const Json& json() const { return value_; }
    bool IsObject() const { return value_.is_object(); }
    bool IsArray() const { return value_.is_array(); }
    bool IsString() const { return value_.is_string(); }

    // A missing key makes at() throw a Json exception that knows nothing of the path, so callers
    // test Has first or go through Required.
    Node Child(const std::string& key) const {
        return Node(value_.at(key), path_ + "/" + key, file_);
    }
    Node At(size_t i) const { return Node(value_.at(i), path_ + "/" + std::to_string(i), file_); }
    // Also false when the value is no object at all, so a wrong type looks like a missing key
    // unless the type is checked beforehand.
    bool Has(const std::string& key) const { return value_.contains(key); }
    // A plain number or text counts as 1 and null as 0, so a size says something about a list only
    // after IsArray.
    size_t Size() const { return value_.size(); }

    // Refuses keys outside the list, so that a misspelt optional key such as "colour" is reported
    // instead of quietly leaving the default in place.
    void ExpectObject(std::initializer_list<const char*> allowed) const {
        if (!value_.is_object()) Fail("expected an object");
        for (const auto& item : value_.items()) {
            const std::string& key = item.key();
            if (std::none_of(allowed.begin(), allowed.end(),
                             [&](const char* a) { return key == a; }))
                Child(key).Fail("unknown key");
        }
    }
    Node Required(const std::string& key) const {
        // There is no value to wrap for a missing key, so the parent's value stands in just to
        // carry the path of the absent key into the message.
        if (!Has(key)) Node(value_, path_ + "/" + key, file_).Fail("missing");
        return Child(key);
    }

    // Both limits are inclusive, and whole numbers are accepted too. The check runs on the double,
    // before narrowing to float.
    float Number(float lo, float hi) const {
        if (!value_.is_number()) Fail("expected a number");
        const double v = value_.get<double>();
        // NaN compares false with both limits and would slip through them, hence the separate test
        // for finite values.
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream s;
            s << "expected a number from " << lo << " to " << hi << ", got " << v;
            Fail(s.str());
        }
        return static_cast<float>(v);
    }
    // A number written with a fraction, even 3.0, is refused. The value is compared as long long
    // because narrowing first could bring it into range by accident: 4294967297 would turn into 1
    // as a 32-bit int.
    int Integer(int lo, int hi) const {
        if (!value_.is_number_integer()) Fail("expected a whole number");
        const long long v = value_.get<long long>();
        if (v < lo || v > hi)
            Fail("expected a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi) + ", got " + std::to_string(v));
        return static_cast<int>(v);
    }
    bool Bool() const {
        if (!value_.is_boolean()) Fail("expected true or false");
        return value_.get<bool>();
    }
    std::string String() const {
        if (!value_.is_string()) Fail("expected a text");
        return value_.get<std::string>();
    }
    // Each component goes through its own Node, so a message points at the exact one, such as
    // "/camera/position/1".
    Vector3 Vec3(float lo, float hi) const {
        if (!value_.is_array() || value_.size() != 3) Fail("expected 3 numbers");
        return {At(0).Number(lo, hi), At(1).Number(lo, hi), At(2).Number(lo, hi)};
    }
    Vector2 Vec2(float lo, float hi) const {
        if (!value_.is_array() || value_.size() != 2) Fail("expected 2 numbers");
        return {At(0).Number(lo, hi), At(1).Number(lo, hi)};
    }
    Color Colour() const {
        if (!value_.is_string()) Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        const std::string s = value_.get<std::string>();
        // Length, "#" and digits are all checked before any conversion, so std::stoi below gets
        // two hex digits each time and cannot throw.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        auto byte = [&](size_t at) {
            return static_cast<uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16));
        };
        // "#ff8000" gives 255, 128, 0 and, without a fourth pair, an alpha of 255.
        return Color::FromBytes(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
    }
    // Maps a text to the value paired with it; the comparison is exact, including case. The names
    // gathered on the way are complete only when nothing matched, which is when the message needs
    // them.
    template <class E>
    E Choice(std::initializer_list<std::pair<const char*, E>> options) const {
        const std::string s = String();
        std::string names;
        for (const auto& [name, value] : options) {
            if (s == name) return value;
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        Fail("unknown value \"" + s + "\" (expected one of " + names + ")");
    }

  private:
    const Json& value_;
    std::string path_;
    const std::string& file_;
};

// Accepts no keys besides these two, so callers with more keys in the same object must take them
// out first. Without "rotation" the default of AnchorSpec stays.
AnchorSpec ReadAnchor(const Node& n) {
    n.ExpectObject({"position", "rotation"});
    AnchorSpec a;
    a.position = n.Required("position").Vec3(-kMaxCoordinate, kMaxCoordinate);
    if (n.Has("rotation")) a.rotation = n.Child("rotation").Vec3(-360, 360);
    return a;
}

PrimitiveShape ReadShape(const Node& n) {
    return n.Choice<PrimitiveShape>({{"box", PrimitiveShape::Box},
                                     {"sphere", PrimitiveShape::Sphere},
                                     {"cylinder", PrimitiveShape::Cylinder},
                                     {"cone", PrimitiveShape::Cone},
                                     {"capsule", PrimitiveShape::Capsule}});
}

GroundPattern ReadPattern(const Node& n) {
    return n.Choice<GroundPattern>({{"none", GroundPattern::None},
                                    {"noise", GroundPattern::Noise},
                                    {"tiles", GroundPattern::Tiles},
                                    {"planks", GroundPattern::Planks},
                                    {"grid", GroundPattern::Grid},
                                    {"checker", GroundPattern::Checker}});
}

// Colours of a primitive entry: one colour, or a list cycled over its instances.
std::vector<Color> ReadColours(const Node& n) {
    if (!n.IsArray()) return {n.Colour()};
    // An empty list must not get through: users of the result call front() and take an index
    // modulo its size.
    if (n.Size() == 0 || n.Size() > 16) n.Fail("expected 1 to 16 colours");
    std::vector<Color> out;
    for (size_t i = 0; i < n.Size(); ++i) out.push_back(n.At(i).Colour());
    return out;
}

// A primitive relative to its owner (a prefab instance or the world).
struct PrimitiveTemplate {
    // Position, rotation and size are as written in the file; ReadProp and ReadRock apply the
    // owner's scale, turn and place to a copy and leave the template untouched.
    MapPrimitive primitive;
    std::vector<Color> colours;
};

// allowLayout only decides whether the key "layout" is tolerated; the layout itself is read by
// ReadProp. Parts of a prefab pass false, so they cannot multiply themselves.
PrimitiveTemplate ReadPrimitive(const Node& n, bool allowLayout) {
    if (allowLayout)
        n.ExpectObject({"name", "shape", "position", "rotation", "size", "color", "collider",
                        "unlit", "layout"});
    else
        n.ExpectObject(
            {"name", "shape", "position", "rotation", "size", "color", "collider", "unlit"});
    PrimitiveTemplate t;
    MapPrimitive& p = t.primitive;
    if (n.Has("name")) p.name = n.Child("name").String();
    p.shape = ReadShape(n.Required("shape"));
    p.position = n.Required("position").Vec3(-kMaxCoordinate, kMaxCoordinate);
    if (n.Has("rotation")) p.rotation = Quaternion::Euler(n.Child("rotation").Vec3(-360, 360));
    // The lower limit rules out flat, empty and mirrored shapes.
    p.size = n.Required("size").Vec3(0.01f, kMaxSize);
    t.colours = ReadColours(n.Required("color"));
    p.color = t.colours.front();
    if (n.Has("collider")) p.collider = n.Child("collider").Bool();
    if (n.Has("unlit")) p.unlit = n.Child("unlit").Bool();
    // Names the template's own entry for now. ReadProp and EmitGround replace it with the entry
    // that places the primitive, which is where a placement error belongs.
    p.source = n.path();
    return t;
}

// Where the copies of one prop entry stand.
struct Placement {
    // Added to the entry's position along the world axes; the entry's own rotation and scale do
    // not act on it.
    Vector3 offset;
    Quaternion turn;  // applied before the entry's own rotation
    float scale = 1;
    // Taken modulo the number of colours of each primitive, so it may exceed any list.
    int colourIndex = 0;
};

// Returns at least one placement, since every count starts at 1. The order matters: ReadProp puts
// a copy's index into its name.
std::vector<Placement> ReadLayout(const Node& n) {
    n.ExpectObject({"grid", "step", "circle", "radius", "start", "span", "faceCentre", "scatter",
                    "seed", "inner", "outer", "scale"});
    std::vector<Placement> out;
    const int kinds =
        (n.Has("grid") ? 1 : 0) + (n.Has("circle") ? 1 : 0) + (n.Has("scatter") ? 1 : 0);
    if (kinds != 1) n.Fail("expected exactly one of \"grid\", \"circle\" or \"scatter\"");
    if (n.Has("grid")) {
        const Node g = n.Child("grid");
        if (!g.IsArray() || g.Size() != 3) g.Fail("expected 3 whole numbers");
        const int cx = g.At(0).Integer(1, kMaxLayoutCount),
                  cy = g.At(1).Integer(1, kMaxLayoutCount),
                  cz = g.At(2).Integer(1, kMaxLayoutCount);
        // Each factor is at most 400, so the product is at most 64,000,000 and fits an int before
        // it is compared.
        if (cx * cy * cz > kMaxLayoutCount)
            g.Fail("at most " + std::to_string(kMaxLayoutCount) + " copies");
        const Vector3 step = n.Required("step").Vec3(-kMaxSize, kMaxSize);
        // The first copy stands on the entry's position and the others extend from it in the
        // direction of step; the grid is not centred. x runs fastest, then z, then y. Using x + y
        // + z as the colour index gives a checkerboard when the entry lists two colours:
        // neighbours along any axis differ by one.
        for (int y = 0; y < cy; ++y)
            for (int z = 0; z < cz; ++z)
                for (int x = 0; x < cx; ++x)
                    out.push_back({{step.x * static_cast<float>(x), step.y * static_cast<float>(y),
                                    step.z * static_cast<float>(z)},
                                   Quaternion::identity(),
                                   1,
                                   x + y + z});
    } else if (n.Has("circle")) {
        const int count = n.Child("circle").Integer(1, kMaxLayoutCount);
        const float radius = n.Required("radius").Number(0, kMaxCoordinate);
        const float start = n.Has("start") ? n.Child("start").Number(-360, 360) : 0;
        const float span = n.Has("span") ? n.Child("span").Number(0, 360) : 360;
        const bool face = n.Has("faceCentre") && n.Child("faceCentre").Bool();
        // A full circle divides by the count, or the last copy would land on the first: 4 copies
        // stand at 0, 90, 180 and 270 degrees. An arc divides by count - 1 so that both ends are
        // used: 4 copies over 90 degrees stand at 0, 30, 60 and 90. A single copy avoids dividing
        // by zero.
        const float denominator =
            span >= 360 || count == 1 ? static_cast<float>(count) : static_cast<float>(count - 1);
        for (int i = 0; i < count; ++i) {
            // Angles start at +z and turn towards +x, so 90 degrees lies on the x axis. Adding 180
            // to the yaw points a copy's +z side back to the middle.
            const float a = start + span * static_cast<float>(i) / denominator;
            const float rad = a * engine::Mathf::Deg2Rad;
            out.push_back({{std::sin(rad) * radius, 0, std::cos(rad) * radius},
                           face ? Quaternion::Euler(0, a + 180, 0) : Quaternion::identity(),
                           1,
                           i});
        }
    } else {
        const int count = n.Child("scatter").Integer(1, kMaxLayoutCount);
        const unsigned seed = static_cast<unsigned>(n.Required("seed").Integer(0, 1 << 30));
        const float inner = n.Required("inner").Number(0, kMaxCoordinate);
        const float outer = n.Required("outer").Number(0, kMaxCoordinate);
        if (outer <= inner) n.Child("outer").Fail("must be larger than \"inner\"");
        const Vector2 scale = n.Has("scale") ? n.Child("scale").Vec2(0.05f, 20) : Vector2{1, 1};
        for (int i = 0; i < count; ++i) {
            // Four separate hash numbers per copy decide its distance, angle, turn and scale. They
            // depend on the seed and the copy's index, not on the count, so raising the count
            // leaves the earlier copies where they were. The square root evens out the density:
            // with inner 0 and outer 10, u = 0.25 gives a distance of 5, so a quarter of the
            // copies share the inner quarter of the area.
            const float u = Hash(seed, i, 1), v = Hash(seed, i, 2), w = Hash(seed, i, 3),
                        s = Hash(seed, i, 4);
            // Uniform over the ring's area.
            const float r = std::sqrt(inner * inner + (outer * outer - inner * inner) * u);
            const float a = v * 6.2831853f;
            out.push_back({{std::cos(a) * r, 0, std::sin(a) * r},
                           Quaternion::Euler(0, w * 360, 0),
                           scale.x + (scale.y - scale.x) * s,
                           i});
        }
    }
    return out;
}

// State for reading a single file. The references are to locals of ParseMapDescription, so a
// Reader must not outlive that call.
struct Reader {
    const std::string& file;
    MapDescription& map;
    // Filled by ReadPrefabs and only looked up afterwards; parts stay in the prefab's own space.
    std::map<std::string, std::vector<PrimitiveTemplate>> prefabs;

    // All primitives enter the map through here, which is what makes the limit hold. The entry
    // that would go over it is the one reported.
    void Emit(MapPrimitive p, const Node& where) {
        if (map.primitives.size() >= kMaxPrimitives)
            where.Fail("too many primitives (at most " + std::to_string(kMaxPrimitives) + ")");
        map.primitives.push_back(std::move(p));
    }

    void ReadPrefabs(const Node& n) {
        if (!n.IsObject()) n.Fail("expected an object of named part lists");
        for (const auto& [name, value] : n.json().items()) {
            (void)value;
            // Fetched by name rather than from the loop's value, so that the Node carries the path
            // of the prefab. Parts cannot refer to other prefabs either, because ReadPrimitive
            // does not know that key.
            const Node parts = n.Child(name);
            if (!parts.IsArray() || parts.Size() == 0) parts.Fail("expected a list of parts");
            std::vector<PrimitiveTemplate> list;
            for (size_t i = 0; i < parts.Size(); ++i)
                list.push_back(ReadPrimitive(parts.At(i), false));
            prefabs[name] = std::move(list);
        }
    }

    // An entry either places a prefab or is a single primitive; "prefab" decides. Both forms run
    // over the same list of placements, and a prop without a layout simply has one.
    void ReadProp(const Node& n) {
        if (!n.IsObject()) n.Fail("expected an object");
        std::vector<Placement> placements{Placement{}};
        if (n.Has("layout")) placements = ReadLayout(n.Child("layout"));
        const bool onGround = !n.Has("onGround") || n.Child("onGround").Bool();

        // Asked once per copy with the copy's final x and z, so each copy of a layout follows the
        // relief beneath it. The y in the file then acts as a height above the relief.
        auto groundY = [&](Vector3 p) { return onGround ? map.ground.HeightAt(p.x, p.z) : 0.0f; };
        if (n.Has("prefab")) {
            n.ExpectObject(
                {"name", "prefab", "position", "rotation", "scale", "layout", "onGround"});
            const std::string name = n.Child("prefab").String();
            auto it = prefabs.find(name);
            if (it == prefabs.end()) n.Child("prefab").Fail("no prefab named \"" + name + "\"");
            const Vector3 position = n.Required("position").Vec3(-kMaxCoordinate, kMaxCoordinate);
            const Quaternion rotation = n.Has("rotation")
                                            ? Quaternion::Euler(n.Child("rotation").Vec3(-360, 360))
                                            : Quaternion::identity();
            const float scale = n.Has("scale") ? n.Child("scale").Number(0.05f, 50) : 1.0f;
            // Copies are numbered only when there are several: the part "trunk" in copy 2 of
            // "tree" becomes "tree 2/trunk", and "tree/trunk" when it stands alone.
            const std::string label = n.Has("name") ? n.Child("name").String() : name;
            for (size_t k = 0; k < placements.size(); ++k) {
                const Placement& pl = placements[k];
                Vector3 origin = position + pl.offset;
                origin.y += groundY(origin);
                const Quaternion turn = pl.turn * rotation;
                const float s = scale * pl.scale;
                for (const PrimitiveTemplate& part : it->second) {
                    MapPrimitive p = part.primitive;
                    p.name = label + (placements.size() > 1 ? " " + std::to_string(k) : "") +
                             (part.primitive.name.empty() ? "" : "/" + part.primitive.name);
                    // The part's offset is scaled, then turned, then moved to the origin; moving
                    // it first would swing the part around the middle of the world. With an entry
                    // scale of 1.5 and a copy scale of 2, a part 2 above the prefab's origin ends
                    // up 6 above it.
                    p.position = origin + turn * (part.primitive.position * s);
                    p.rotation = turn * part.primitive.rotation;
                    p.size = part.primitive.size * s;
                    // All parts of a copy share the index but wrap it on their own lists: in copy
                    // 4 a part with 3 colours takes number 1 and a part with one colour keeps it.
                    p.color =
                        part.colours[static_cast<size_t>(pl.colourIndex) % part.colours.size()];
                    p.source = n.path();
                    Emit(std::move(p), n);
                }
            }
            return;
        }
        if (!n.Has("shape")) n.Fail("expected \"shape\" or \"prefab\"");
        // ReadPrimitive refuses keys it does not know, so "onGround", already used above, is taken
        // out of a copy. The copy must stay alive as long as the Node that refers to it.
        Json copy = n.json();
        copy.erase("onGround");
        const Node plain(copy, n.path(), file);
        const PrimitiveTemplate t = ReadPrimitive(plain, true);
        for (size_t k = 0; k < placements.size(); ++k) {
            const Placement& pl = placements[k];
            MapPrimitive p = t.primitive;
            // Unnamed primitives stay unnamed rather than being called by a bare number.
            if (placements.size() > 1 && !p.name.empty()) p.name += " " + std::to_string(k);
            p.position = t.primitive.position + pl.offset;
            p.position.y += groundY(p.position);
            p.rotation = pl.turn * t.primitive.rotation;
            // Only the size is scaled, so a copy grows around its own position.
            p.size = t.primitive.size * pl.scale;
            p.color = t.colours[static_cast<size_t>(pl.colourIndex) % t.colours.size()];
            p.source = n.path();
            Emit(std::move(p), n);
        }
    }

    // Relies on map.battle being set already, because the required flat middle depends on it.
    void ReadGround(const Node& n) {
        n.ExpectObject({"type", "y", "size", "color", "pattern", "patternTile", "patternColor",
                        "cells", "relief", "height", "wavelength", "flat", "blend", "seed",
                        "peakColor", "peakFrom", "layer"});
        GroundSpec& g = map.ground;
        g.kind = n.Required("type").Choice<GroundSpec::Kind>(
            {{"none", GroundSpec::Kind::None},
             {"plane", GroundSpec::Kind::Plane},
             {"heightField", GroundSpec::Kind::HeightField}});
        if (g.kind == GroundSpec::Kind::None) {
            // "type" was required above, so a size of 1 means that it is the only key.
            if (n.Size() != 1) n.Fail("a ground of type \"none\" takes no other keys");
            return;
        }
        if (n.Has("y")) g.y = n.Child("y").Number(-100, 100);
        g.color = n.Required("color").Colour();
        if (n.Has("pattern")) g.pattern = ReadPattern(n.Child("pattern"));
        if (n.Has("patternTile")) g.patternTile = n.Child("patternTile").Number(0.1f, 100);
        if (n.Has("patternColor")) g.patternColor = n.Child("patternColor").Colour();
        if (n.Has("layer")) {
            if (n.Child("layer").String() != "airport")
                n.Child("layer").Fail("the only ground layer is \"airport\"");
            g.layerAirport = true;
        }
        if (g.kind == GroundSpec::Kind::Plane) {
            g.size = n.Required("size").Vec2(1, kMaxSize);
            // ExpectObject lets these keys through for both kinds of ground. They are refused here
            // so that a relief setting on a plane is not silently without effect.
            for (const char* key : {"cells", "relief", "height", "wavelength", "flat", "blend",
                                    "seed", "peakColor", "peakFrom"})
                if (n.Has(key)) n.Child(key).Fail("only a height field takes this key");
            return;
        }
        // One number, unlike the pair a plane takes: a height field is square, as Heights expects.
        const float side = n.Required("size").Number(20, kMaxSize);
        g.size = {side, side};
        g.cells = n.Required("cells").Integer(4, 256);
        g.relief = n.Required("relief").Choice<Relief>({{"dunes", Relief::Dunes},
                                                        {"mountains", Relief::Mountains},
                                                        {"crater", Relief::Crater},
                                                        {"island", Relief::Island},
                                                        {"hills", Relief::Hills}});
        g.height = n.Required("height").Number(0, 200);
        if (n.Has("wavelength")) g.wavelength = n.Child("wavelength").Number(1, 500);
        {
            g.flat = n.Required("flat").Number(0, side / 2);
            // Round reliefs must cover the corners of the square battle area.
            const bool round = g.relief == Relief::Crater || g.relief == Relief::Island;
            // A round relief has to clear the corners of the square, which lie at the half size
            // times the root of 2; 1.4143 is that factor rounded up. With a half size of 30, for
            // instance, crater and island would need 30 * 1.4143 + 1 = 43.4, rounded up to 44, and
            // the square reliefs 32.
            const int needed = static_cast<int>(
                std::ceil(round ? kBattleAreaHalfSize * 1.4143f + 1 : kBattleAreaHalfSize + 2));
            if (map.battle && g.flat < static_cast<float>(needed))
                n.Child("flat").Fail("the flat middle must reach at least " +
                                     std::to_string(needed) + " so the battle area stays flat");
        }
        // Never 0, so the relief always rises over some distance instead of in a step.
        if (n.Has("blend")) g.blend = n.Child("blend").Number(0.5f, 500);
        if (n.Has("seed")) g.seed = static_cast<unsigned>(n.Child("seed").Integer(0, 1 << 30));
        if (n.Has("peakColor")) g.peakColor = n.Required("peakColor").Colour();
        if (n.Has("peakFrom")) g.peakFrom = n.Child("peakFrom").Number(-200, 400);
    }

    void ReadSky(const Node& n) {
        n.ExpectObject({"top", "horizon", "ground"});
        map.sky.top = n.Required("top").Colour();
        map.sky.horizon = n.Required("horizon").Colour();
        map.sky.ground = n.Required("ground").Colour();
    }

    void ReadFog(const Node& n) {
        n.ExpectObject({"color", "density", "start", "end"});
        FogSpec& f = map.fog;
        f.enabled = true;
        f.color = n.Required("color").Colour();
        // Equal answers mean that both forms or neither were given. A lone "start" or "end" passes
        // here and is caught by Required below.
        if (n.Has("density") == (n.Has("start") || n.Has("end")))
            n.Fail("expected either \"density\" or \"start\" and \"end\"");
        if (n.Has("density")) {
            f.density = n.Child("density").Number(0.0001f, 1);
        } else {
            f.linear = true;
            f.start = n.Required("start").Number(0, 5000);
            f.end = n.Required("end").Number(0, 5000);
            // Linear fog needs a real distance to fade over; equal values would leave none.
            if (f.end <= f.start) n.Child("end").Fail("must be larger than \"start\"");
        }
    }

    // Only the rotation is required; the other values keep the defaults of the map's sun when left
    // out.
    void ReadSun(const Node& n) {
        n.ExpectObject({"rotation", "color", "intensity", "shadowStrength"});
        map.sun.rotation = n.Required("rotation").Vec3(-360, 360);
        if (n.Has("color")) map.sun.color = n.Child("color").Colour();
        if (n.Has("intensity")) map.sun.intensity = n.Child("intensity").Number(0, 8);
        if (n.Has("shadowStrength"))
            map.sun.shadowStrength = n.Child("shadowStrength").Number(0, 1);
    }

    void ReadEffects(const Node& n) {
        if (!n.IsArray()) n.Fail("expected a list");
        for (size_t i = 0; i < n.Size(); ++i) {
            const Node e = n.At(i);
            e.ExpectObject({"kind", "position", "scale"});
            EffectSpec s;
            s.kind = e.Required("kind").Choice<EffectSpec::Kind>(
                {{"smoke", EffectSpec::Kind::Smoke},
                 {"embers", EffectSpec::Kind::Embers},
                 {"sparkles", EffectSpec::Kind::Sparkles}});
            // Taken as written: unlike props, effects are not lifted by the relief of the ground.
            s.position = e.Required("position").Vec3(-kMaxCoordinate, kMaxCoordinate);
            if (e.Has("scale")) s.scale = e.Child("scale").Number(0.1f, 20);
            map.effects.push_back(s);
        }
    }

    void ReadAnchors(const Node& n) {
        if (!n.IsArray()) n.Fail("expected a list");
        for (size_t i = 0; i < n.Size(); ++i) {
            const Node a = n.At(i);
            a.ExpectObject({"name", "position", "rotation"});
            NamedAnchor anchor;
            anchor.name = a.Required("name").String();
            if (anchor.name.empty()) a.Child("name").Fail("must not be empty");
            // ReadAnchor takes just position and rotation, so the name is removed from a copy
            // before the rest is handed on.
            Json frame = a.json();
            frame.erase("name");
            anchor.frame = ReadAnchor(Node(frame, a.path(), file));
            map.anchors.push_back(std::move(anchor));
        }
    }

    // The battle area must be a free, level floor around both spawn points.
    void CheckBattleArea(const Node& root) {
        const Node bf = root.Child("battlefield");
        // The first spawn point defines the floor level that the second one, the ground and the
        // props are measured against.
        const float floor = map.armyPos1.position.y;
        auto inside = [](Vector3 p) {
            return std::fabs(p.x) <= kBattleAreaHalfSize && std::fabs(p.z) <= kBattleAreaHalfSize;
        };
        if (!inside(map.armyPos1.position))
            bf.Child("armyPos1").Fail("the spawn point lies outside the battle area");
        if (!inside(map.armyPos2.position))
            bf.Child("armyPos2").Fail("the spawn point lies outside the battle area");
        if (std::fabs(map.armyPos2.position.y - floor) > kBattleAreaFlatness)
            bf.Child("armyPos2").Fail("both spawn points must stand at the same height");
        if ((map.armyPos1.position - map.armyPos2.position).magnitude() < 10)
            bf.Fail("the spawn points must be at least 10 apart");
        // Only a ground that is too high is refused; one below the spawn points passes.
        if (map.ground.kind != GroundSpec::Kind::None && map.ground.y > floor + kBattleAreaFlatness)
            root.Child("ground").Fail("the ground lies above the spawn points");
        const std::string side = std::to_string(static_cast<int>(kBattleAreaHalfSize * 2));
        // Sees props only, because Read calls this before ReadTerrain. The other way round, the
        // rocks and walls of the terrain, which stand in the battle area on purpose, would be
        // reported as obstructions.
        for (const MapPrimitive& p : map.primitives) {
            if (!p.collider) continue;
            // A conservative box around the rotated primitive.
            const float r = p.size.magnitude() * 0.5f;
            // A primitive without rotation uses its real half size. A rotated one uses half its
            // diagonal on every axis: a size of (2, 1, 2) has a diagonal of 3 and counts as 1.5
            // each way. A rotated prop may therefore be refused although its true outline is clear
            // of the area.
            const bool aligned = p.rotation == Quaternion::identity();
            const Vector3 half = aligned ? p.size * 0.5f : Vector3{r, r, r};
            const float top = p.position.y + half.y, bottom = p.position.y - half.y;
            if (std::fabs(p.position.x) - half.x >= kBattleAreaHalfSize ||
                std::fabs(p.position.z) - half.z >= kBattleAreaHalfSize)
                continue;
            // With the floor at 0, a slab whose top is at 0.25 and a beam whose underside is at 3
            // both pass; anything reaching in between does not.
            if (top <= floor + kStepTolerance || bottom >= floor + kHeadroom) continue;
            // The source path is only put into the message; this Node is not used to look anything
            // up.
            Node(root.json(), p.source, file)
                .Fail("\"" + (p.name.empty() ? std::string("Prop") : p.name) +
                      "\" stands in the battle area (the " + side + " x " + side +
                      " square around the middle must stay clear)");
        }
    }

    // --- the ground of the battle area ---

    Vector2 ReadGroundPoint(const Node& n) const {
        // The second number is a world z, although Vector2 calls it y. The wide range comes first,
        // so a point that is merely outside the area gets the more helpful message below.
        const Vector2 p = n.Vec2(-kMaxCoordinate, kMaxCoordinate);
        if (std::fabs(p.x) > kBattleAreaHalfSize || std::fabs(p.y) > kBattleAreaHalfSize)
            n.Fail("lies outside the battle area (the " +
                   std::to_string(static_cast<int>(kBattleAreaHalfSize * 2)) + " x " +
                   std::to_string(static_cast<int>(kBattleAreaHalfSize * 2)) +
                   " square around the middle)");
        return p;
    }

    void EmitGround(MapPrimitive p, const Node& n, const char* name) {
        // Uses the last piece of the path as the number: "/terrain/3" gives "Rock 3", and all
        // parts of a prefab rock share that name.
        p.name = std::string(name) + " " + n.path().substr(n.path().rfind('/') + 1);
        p.source = n.path();
        Emit(std::move(p), n);
    }

    void ReadHill(const Node& n) {
        n.ExpectObject({"kind", "position", "radius", "height", "color"});
        BattleGround::Hill h;
        h.centre = ReadGroundPoint(n.Required("position"));
        h.radius = n.Required("radius").Number(2, 20);
        h.height = n.Required("height").Number(0.2f, 4);
        // The hill is treated as the cap of a sphere whose centre lies big - height under the
        // floor, so its slope at the rim is radius / (big - height). A cap with radius 5 and
        // height 2 belongs to a sphere of radius 29 / 4 = 7.25, which gives 5 / 5.25 = 0.95 and is
        // too steep. Comparing height with radius first matters: at a half sphere the divisor
        // would be 0.
        const float big = h.SphereRadius();
        // The slope where the hill meets the floor, its steepest.
        if (h.height >= h.radius || h.radius / (big - h.height) > kSteepestHill)
            n.Child("height").Fail("too steep to climb (at most " + Fixed(kSteepestHill) +
                                   " of rise per unit where the hill meets the floor; lower it "
                                   "or widen the radius)");
        // Recorded twice: with colour and path for its looks, and as bare shape in the terrain. No
        // primitive is emitted, so hills do not count towards the limit.
        map.hills.push_back({h, n.Required("color").Colour(), n.path()});
        map.terrain.hills.push_back(h);
    }

    // The obstacle and the visible rock are independent: "radius" alone sets the room it takes,
    // while prefab or shape only decide its looks. Changing one does not adjust the other.
    void ReadRock(const Node& n, float floor) {
        n.ExpectObject(
            {"kind", "position", "radius", "prefab", "scale", "turn", "shape", "size", "color"});
        BattleGround::Obstacle o;
        // A rock is a wall of no length: both ends on the same point make the obstacle a circle.
        o.a = o.b = ReadGroundPoint(n.Required("position"));
        o.radius = n.Required("radius").Number(0.3f, 6);
        const Vector3 base{o.a.x, floor, o.a.y};
        const Quaternion turn =
            Quaternion::Euler(0, n.Has("turn") ? n.Child("turn").Number(-360, 360) : 0, 0);
        // Equal answers mean both or neither, and both cases are refused.
        if (n.Has("prefab") == n.Has("shape"))
            n.Fail("expected either \"prefab\" or \"shape\", \"size\" and \"color\"");
        if (n.Has("prefab")) {
            for (const char* key : {"size", "color"})
                if (n.Has(key)) n.Child(key).Fail("a rock made of a prefab takes its look from it");
            const std::string name = n.Child("prefab").String();
            auto it = prefabs.find(name);
            if (it == prefabs.end()) n.Child("prefab").Fail("no prefab named \"" + name + "\"");
            const float scale = n.Has("scale") ? n.Child("scale").Number(0.05f, 50) : 1.0f;
            for (const PrimitiveTemplate& part : it->second) {
                MapPrimitive p = part.primitive;
                p.position = base + turn * (part.primitive.position * scale);
                p.rotation = turn * part.primitive.rotation;
                p.size = part.primitive.size * scale;
                // There is no layout here to supply a colour index, so the first colour of each
                // part is used.
                p.color = part.colours.front();
                EmitGround(std::move(p), n, "Rock");
            }
        } else {
            if (n.Has("scale"))
                n.Child("scale").Fail("only a rock made of a prefab takes this key");
            MapPrimitive p;
            p.shape = ReadShape(n.Child("shape"));
            p.size = n.Required("size").Vec3(0.1f, 20);
            // Positions are the middle of a shape, so it is raised by half its height to rest on
            // the floor.
            p.position = base + Vector3{0, p.size.y * 0.5f, 0};
            p.rotation = turn;
            p.color = n.Required("color").Colour();
            EmitGround(std::move(p), n, "Rock");
        }
        // One obstacle per rock, however many parts its prefab has.
        map.terrain.obstacles.push_back(o);
    }

    // The obstacle is the line between both ends widened by half the thickness, so it is rounded
    // and reaches that much past each end, whereas the visible box stops at the ends.
    void ReadWall(const Node& n, float floor) {
        n.ExpectObject({"kind", "from", "to", "thickness", "height", "color"});
        BattleGround::Obstacle o;
        o.a = ReadGroundPoint(n.Required("from"));
        o.b = ReadGroundPoint(n.Required("to"));
        const float length = Vector2::Distance(o.a, o.b);
        // Ends that coincide would leave the wall without a direction.
        if (length < 0.5f) n.Child("to").Fail("must lie at least 0.5 from \"from\"");
        const float thickness = n.Required("thickness").Number(0.2f, 4);
        o.radius = thickness * 0.5f;
        const float height = n.Required("height").Number(0.3f, 12);
        MapPrimitive p;
        p.shape = PrimitiveShape::Box;
        const Vector2 middle = (o.a + o.b) * 0.5f;
        p.position = {middle.x, floor + height * 0.5f, middle.y};
        // The box's length runs along its x axis, turned onto the line from `from` to `to`.
        const float yaw = std::atan2(-(o.b.y - o.a.y), o.b.x - o.a.x) * engine::Mathf::Rad2Deg;
        // A positive yaw turns +x towards -z, hence the minus in front of the z difference. A wall
        // from (0, 0) to (0, 4) gets a yaw of -90 degrees and its middle at z = 2.
        p.rotation = Quaternion::Euler(0, yaw, 0);
        p.size = {length, height, thickness};
        p.color = n.Required("color").Colour();
        EmitGround(std::move(p), n, "Wall");
        map.terrain.obstacles.push_back(o);
    }

    // Water is round with "radius" or rectangular with "size", and only the matching field of the
    // pool is set.
    void ReadPool(const Node& n, float floor) {
        n.ExpectObject({"kind", "position", "radius", "size", "speed", "color"});
        BattleGround::Pool pool;
        pool.centre = ReadGroundPoint(n.Required("position"));
        if (n.Has("radius") == n.Has("size")) n.Fail("expected either \"radius\" or \"size\"");
        MapPrimitive p;
        if (n.Has("radius")) {
            pool.radius = n.Child("radius").Number(0.5f, 20);
            p.shape = PrimitiveShape::Cylinder;
            p.size = {2 * pool.radius, kWaterDepth, 2 * pool.radius};
        } else {
            // The file gives full side lengths, the pool keeps half of them, and the box doubles
            // them again.
            pool.half = n.Child("size").Vec2(1, 2 * kBattleAreaHalfSize) * 0.5f;
            p.shape = PrimitiveShape::Box;
            p.size = {2 * pool.half.x, kWaterDepth, 2 * pool.half.y};
        }
        if (n.Has("speed")) pool.speed = n.Child("speed").Number(0.1f, 1);
        // Raised by half the depth, so the sheet reaches from the floor to 0.25 above it.
        p.position = {pool.centre.x, floor + kWaterDepth * 0.5f, pool.centre.y};
        p.color = n.Required("color").Colour();
        // Units wade through the water, so its shape must not block them.
        p.collider = false;
        EmitGround(std::move(p), n, "Water");
        map.terrain.pools.push_back(pool);
    }

    // Hills, rocks, walls and shallow water in the battle area: what the units stand on,
    // wade through and go round, and what shows of it.
    void ReadTerrain(const Node& root) {
        // Needs both spawn points and the prefabs to have been read. Each kind checks its own
        // keys, as the sets differ.
        const Node list = root.Child("terrain");
        if (!list.IsArray()) list.Fail("expected a list");
        const float floor = map.armyPos1.position.y;
        map.terrain.floor = floor;
        for (size_t i = 0; i < list.Size(); ++i) {
            const Node n = list.At(i);
            if (!n.IsObject()) n.Fail("expected an object");
            enum class Kind { Hill, Rock, Wall, Water };
            switch (n.Required("kind").Choice<Kind>({{"hill", Kind::Hill},
                                                     {"rock", Kind::Rock},
                                                     {"wall", Kind::Wall},
                                                     {"water", Kind::Water}})) {
                case Kind::Hill:
                    ReadHill(n);
                    break;
                case Kind::Rock:
                    ReadRock(n, floor);
                    break;
                case Kind::Wall:
                    ReadWall(n, floor);
                    break;
                case Kind::Water:
                    ReadPool(n, floor);
                    break;
            }
        }
        // Every unit of a formation is moved out of the rocks, but the spawn points
        // themselves must stand clear.
        const Node bf = root.Child("battlefield");
        // Runs after the whole list, when every obstacle is known. The key travels with its anchor
        // so that the message names the right spawn point.
        for (const auto& [key, anchor] :
             {std::pair{"armyPos1", &map.armyPos1}, std::pair{"armyPos2", &map.armyPos2}}) {
            // Measured to the nearest point of the obstacle's line: a rock of radius 2 must have
            // its middle at least 3.5 away. Hills and water are not tested, so a spawn point may
            // stand on or in them.
            const Vector3 at = anchor->position;
            for (const BattleGround::Obstacle& o : map.terrain.obstacles)
                if (Vector2::Distance({at.x, at.z}, o.Closest({at.x, at.z})) <
                    o.radius + kSpawnRoom)
                    bf.Child(key).Fail("the spawn point stands within " + Fixed(kSpawnRoom) +
                                       " of a rock or wall of the terrain");
        }
    }

    void Read(const Node& root) {
        root.ExpectObject({"title", "kind", "sky", "ambient", "fog", "sun", "shadowDistance",
                           "colorGrading", "ground", "water", "battlefield", "camera", "prefabs",
                           "props", "effects", "anchors", "terrain"});
        map.title = root.Required("title").String();
        // Comes before the ground and the battlefield, which both act on it. Without "kind" the
        // default of MapDescription applies.
        if (root.Has("kind"))
            map.battle = root.Child("kind").Choice<bool>({{"battle", true}, {"menu", false}});
        ReadSky(root.Required("sky"));
        map.ambient = root.Required("ambient").Colour();
        if (root.Has("fog")) ReadFog(root.Child("fog"));
        ReadSun(root.Required("sun"));
        if (root.Has("shadowDistance"))
            map.shadowDistance = root.Child("shadowDistance").Number(5, 500);
        if (root.Has("colorGrading")) {
            const Node grading = root.Child("colorGrading");
            map.colorGrading = grading.String();
            // A bare name only: a slash, backslash or dot would allow other folders or a second
            // file ending.
            const bool plain = !map.colorGrading.empty() &&
                               map.colorGrading.find_first_of("/\\.") == std::string::npos;
            if (!plain)
                grading.Fail("must name a table in content/luts, without a folder or \".cube\"");
        }
        // Must come before the props, whose heights are taken from this ground.
        ReadGround(root.Required("ground"));
        if (root.Has("water")) {
            const Node w = root.Child("water");
            w.ExpectObject({"y", "size", "color"});
            map.water.present = true;
            map.water.y = w.Required("y").Number(-100, 100);
            if (w.Has("size")) map.water.size = w.Child("size").Number(10, 5000);
            map.water.color = w.Required("color").Colour();
        }
        if (map.battle) {
            const Node bf = root.Required("battlefield");
            bf.ExpectObject({"armyPos1", "armyPos2"});
            map.armyPos1 = ReadAnchor(bf.Required("armyPos1"));
            map.armyPos2 = ReadAnchor(bf.Required("armyPos2"));
        } else if (root.Has("battlefield")) {
            root.Child("battlefield").Fail("the menu has no battlefield");
        }
        const Node cam = root.Required("camera");
        cam.ExpectObject({"position", "lookAt", "fieldOfView"});
        map.camera.position = cam.Required("position").Vec3(-kMaxCoordinate, kMaxCoordinate);
        map.camera.lookAt = cam.Required("lookAt").Vec3(-kMaxCoordinate, kMaxCoordinate);
        if (cam.Has("fieldOfView"))
            map.camera.fieldOfView = cam.Child("fieldOfView").Number(10, 120);
        // Without some distance between the two points there is no direction to look in.
        if ((map.camera.lookAt - map.camera.position).magnitude() < 0.1f)
            cam.Child("lookAt").Fail("must differ from the camera position");
        // Props and terrain rocks look prefabs up by name, so these are read first; their order in
        // the file does not matter.
        if (root.Has("prefabs")) ReadPrefabs(root.Child("prefabs"));
        if (root.Has("props")) {
            const Node props = root.Child("props");
            if (!props.IsArray()) props.Fail("expected a list");
            for (size_t i = 0; i < props.Size(); ++i) ReadProp(props.At(i));
        }
        if (root.Has("effects")) ReadEffects(root.Child("effects"));
        if (root.Has("anchors")) ReadAnchors(root.Child("anchors"));
        // Has to stay between the props and the terrain: it judges all primitives present so far.
        if (map.battle) CheckBattleArea(root);
        if (root.Has("terrain")) {
            if (!map.battle) root.Child("terrain").Fail("the menu has no battle area");
            ReadTerrain(root);
        }
    }
};

}  // namespace

// The file name is not opened; it only goes into the messages and the result. On failure the
// half-filled map is dropped with the exception, so callers get a complete description or none.
MapDescription ParseMapDescription(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    Json doc;
    try {
        doc = engine::ParseJsonText(text);
    } catch (const engine::JsonTextError& e) {
        throw MapDescriptionError(file + ": not valid JSON: " + engine::Describe(e));
    }
    MapDescription map;
    map.file = file;
    Reader reader{file, map, {}};
    // Access errors that the checks in Node did not foresee come out of the JSON library with its
    // own type. They are converted here so that callers have to catch a single one, though such a
    // message carries no path added by Node.
    try {
        reader.Read(Node(doc, "", file));
    } catch (const Json::exception& e) {
        throw MapDescriptionError(file + ": " + e.what());
    }
    return map;
}

// A file that cannot be read raises the same exception type as one with bad content, with the
// reader's error text unchanged.
MapDescription LoadMapDescription(const std::filesystem::path& file) {
    std::string text, error;
    if (!engine::ReadOutsideFile(file, engine::kContentFile, text, error))
        throw MapDescriptionError(error);
    // Passes on the name without its folders, which keeps messages short, as in "desert.json:
    // /sky: missing".
    return ParseMapDescription(text, file.filename().string());
}

}  // namespace zarnoth
