/*
 * Paints small pictures pixel by pixel from distance functions and registers them as sprites under
 * fixed names. The shape methods of Picture hand Paint a function that is negative inside the
 * shape; Paint turns it into coverage and blends the colour over what is there, so later shapes
 * lie on top of earlier ones. Finish wraps the texture in a sprite and comes after the last shape.
 * Names the sprite registry already holds are not painted again.
 */
#include "menu/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace zarnoth::menu_pictures {

namespace {

using engine::Color;
using engine::Vector2;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kAmber{0.878f, 0.627f, 0.188f, 1};
constexpr Color kCream{0.957f, 0.945f, 0.91f, 1};

// Scales the alpha the colour already has: 0.5 on a colour of alpha 0.8 gives 0.4.
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

// Angles run anticlockwise from the positive x axis, so 0 is right and 90 is up.
Vector2 Polar(float degrees, float radius) {
    const float a = degrees * kPi / 180;
    return {std::cos(a) * radius, std::sin(a) * radius};
}

// Projects p onto the line and clamps to the segment, which is what rounds a stroke's ends. With a
// = (0, 0), b = (1, 0) and p = (3, 0), t clamps from 3 to 1 and the distance is 2.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // Equal end points would divide by zero; t = 0 measures from a instead, so such a stroke
    // becomes a disc.
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

// A square picture painted with anti-aliased shapes. Shape coordinates run from -1 to 1
// across the picture, y up, the centre at (0, 0).
class Picture {
  public:
    explicit Picture(int size)
        : size_(size), texture_(std::make_shared<engine::Texture>(size, size)) {
        texture_->Fill(Color::clear());
        texture_->wrapMode = engine::TextureWrapMode::Clamp;
    }

    void Disc(Vector2 centre, float radius, Color color) {
        Paint([=](Vector2 p) { return Vector2::Distance(p, centre) - radius; }, color);
    }

    // A round-ended stroke from a to b.
    void Stroke(Vector2 a, Vector2 b, float halfWidth, Color color) {
        Paint([=](Vector2 p) { return SegmentDistance(p, a, b) - halfWidth; }, color);
    }

    // The part of a ring from `fromDegrees` anticlockwise to `toDegrees`, round ended.
    void Arc(Vector2 centre, float radius, float halfWidth, float fromDegrees, float toDegrees,
             Color color) {
        // Brings the sweep into the range from 0 up to but not including 360: from 350 to 20 gives
        // -330, then 30. A full turn comes out as 0, so a closed circle needs Ring.
        const float span = std::fmod(std::fmod(toDegrees - fromDegrees, 360.0f) + 360.0f, 360.0f);
        const Vector2 start = centre + Polar(fromDegrees, radius);
        const Vector2 end = centre + Polar(fromDegrees + span, radius);
        Paint(
            [=](Vector2 p) {
                const Vector2 d = p - centre;
                // Measured from the start of the arc and wrapped, so one comparison with the span
                // is enough. With a start of 350, a pixel at 10 degrees gives -340, then 20.
                float angle = std::atan2(d.y, d.x) * 180 / kPi - fromDegrees;
                angle = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
                if (angle <= span) return std::abs(d.magnitude() - radius) - halfWidth;
                // Outside the sweep the nearer end point counts, which draws the round caps.
                return std::min(Vector2::Distance(p, start), Vector2::Distance(p, end)) - halfWidth;
            },
            color);
    }

    void Ring(Vector2 centre, float radius, float halfWidth, Color color) {
        Paint(
            [=](Vector2 p) { return std::abs(Vector2::Distance(p, centre) - radius) - halfWidth; },
            color);
    }

    // The sprite shares the texture with this Picture, so a shape drawn afterwards would still
    // write into it.
    std::shared_ptr<const engine::Sprite> Finish(const std::string& name) {
        texture_->name = name;
        texture_->Apply();
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        sprite->texture = texture_;
        sprite->size = {static_cast<float>(size_), static_cast<float>(size_)};
        return sprite;
    }

  private:
    // Covers each pixel by how far inside the shape its centre lies (`distance` is
    // negative inside), blending the colour over what is there.
    void Paint(const std::function<float(Vector2)>& distance, Color color) {
        // The width of one pixel in shape units: the picture is 2 units wide, so at size 96 this
        // is about 0.021.
        const float pixel = 2.0f / static_cast<float>(size_);
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                // The half moves the sample to the pixel's centre: at size 96, x = 0 gives about
                // -0.99. Row 0 is the bottom row, as y runs up.
                const Vector2 p{(static_cast<float>(x) + 0.5f) * pixel - 1,
                                (static_cast<float>(y) + 0.5f) * pixel - 1};
                // Coverage falls from 1 to 0 over one pixel across the edge: half a pixel inside
                // gives 1, on the edge 0.5, half a pixel outside 0.
                const float cover = std::clamp(0.5f - distance(p) / pixel, 0.0f, 1.0f);
                if (cover <= 0) continue;
                const float a = color.a * cover;
                const Color dst = texture_->GetPixel(x, y);
                // Alpha 0.5 painted over 0.5 gives 0.75. The mix weights both colours by alpha and
                // divides by this sum, so the clear background doesn't tint a shape's soft edge.
                const float outA = a + dst.a * (1 - a);
                // A clear colour on a clear pixel would make the mix divide by zero.
                if (outA <= 0) continue;
                auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
                texture_->SetPixel(
                    x, y,
                    Color(mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), outA));
            }
        }
    }

    int size_;
    std::shared_ptr<engine::Texture> texture_;
};

constexpr int kLoadingSize = 96;
constexpr int kSpinFrames = 12;
constexpr int kWalkFrames = 8;
constexpr int kPawFrames = 8;
constexpr int kTouchSize = 128;

// Three claw marks, the game's emblem.
void ClawMarks(Picture& p, float scale, Color color) {
    // The marks are centred at -0.2, 0 and 0.2 times the scale and lean right towards the top;
    // spacing, length and width grow together.
    for (int i = -1; i <= 1; ++i) {
        const float x = static_cast<float>(i) * 0.2f * scale;
        p.Stroke({x - 0.14f * scale, -0.3f * scale}, {x + 0.14f * scale, 0.3f * scale},
                 0.05f * scale, color);
    }
}

// A bright arc sweeping round a faint ring, the emblem in the middle.
std::shared_ptr<const engine::Sprite> SpinFrame(int frame, const std::string& name) {
    Picture p(kLoadingSize);
    p.Ring({0, 0}, 0.78f, 0.07f, WithAlpha(kAmber, 0.25f));
    // The head starts at the top and moves 30 degrees clockwise a frame, so frame 3 has it at 0,
    // on the right. The arc runs anticlockwise from the head and so trails behind it; a twelfth
    // step would bring it back to the top, which closes the loop.
    const float head = 90.0f - static_cast<float>(frame) * (360.0f / kSpinFrames);
    p.Arc({0, 0}, 0.78f, 0.08f, head, head + 110, kAmber);
    p.Disc(Polar(head, 0.78f), 0.11f, kCream);
    ClawMarks(p, 1.0f, kCream);
    return p.Finish(name);
}

// A small four-legged animal trotting on the spot; diagonal legs swing together.
std::shared_ptr<const engine::Sprite> WalkFrame(int frame, const std::string& name) {
    Picture p(kLoadingSize);
    // Eight frames split one cycle into steps of 45 degrees, so frame 7 leads back into frame 0.
    const float phase = 2 * kPi * static_cast<float>(frame) / kWalkFrames;
    // The absolute value lifts the body twice a cycle, highest at frames 2 and 6.
    const float bob = 0.035f * std::abs(std::sin(phase));
    p.Stroke({-0.85f, -0.55f}, {0.85f, -0.55f}, 0.02f, WithAlpha(kCream, 0.35f));
    auto leg = [&](float hipX, float offset, Color color) {
        const float swing = 0.45f * std::sin(phase + offset);
        const Vector2 hip{hipX, -0.02f + bob};
        const Vector2 knee = hip + Vector2{std::sin(swing) * 0.26f, -std::cos(swing) * 0.26f};
        // The lower leg swings sideways by half the thigh's angle but drops the full 0.26, so the
        // knee bends as the leg swings.
        const Vector2 foot = knee + Vector2{std::sin(swing * 0.5f) * 0.26f, -0.26f};
        p.Stroke(hip, knee, 0.065f, color);
        p.Stroke(knee, foot, 0.05f, color);
    };
    // The far legs are painted first and fainter, so the body and the near legs cover them.
    // Diagonal partners share an offset: the far leg at -0.3 and the near leg at 0.25 both use
    // kPi.
    const Color far = WithAlpha(kAmber, 0.55f);
    leg(-0.3f, kPi, far);
    leg(0.25f, 0, far);
    p.Stroke({-0.38f, 0.12f + bob}, {-0.66f, 0.3f + bob}, 0.04f, kAmber);
    p.Stroke({-0.34f, 0.08f + bob}, {0.28f, 0.12f + bob}, 0.17f, kAmber);
    p.Stroke({0.26f, 0.14f + bob}, {0.48f, 0.34f + bob}, 0.09f, kAmber);
    p.Disc({0.56f, 0.38f + bob}, 0.15f, kAmber);
    p.Stroke({0.52f, 0.5f + bob}, {0.47f, 0.64f + bob}, 0.04f, kAmber);
    p.Disc({0.62f, 0.41f + bob}, 0.03f, Color(0.09f, 0.11f, 0.15f, 1));
    leg(-0.3f, 0, kAmber);
    leg(0.25f, kPi, kAmber);
    return p.Finish(name);
}

// Paw prints appearing one after another along a path, each fading as the next appears.
std::shared_ptr<const engine::Sprite> PawFrame(int frame, const std::string& name) {
    Picture p(kLoadingSize);
    constexpr int kPrints = 4;
    for (int k = 0; k < kPrints; ++k) {
        // The number of frames since print k appeared, with two frames between prints; adding
        // kPawFrames keeps it from going negative. Frame 1 with k = 3 gives 3, so that print still
        // shows, at alpha 0.4.
        const int age = (frame - 2 * k + kPawFrames) % kPawFrames;
        if (age >= kPrints) continue;
        const float alpha = 1.0f - 0.2f * static_cast<float>(age);
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        // Prints climb to the upper right and step to either side of that line in turn: k = 0
        // moves from (-0.52, -0.5) to (-0.61, -0.41).
        const Vector2 pad{-0.52f + 0.35f * static_cast<float>(k) + side * 0.09f,
                          -0.5f + 0.33f * static_cast<float>(k) - side * 0.09f};
        const float heading = 45;
        const Color c = WithAlpha(kAmber, alpha);
        p.Disc(pad, 0.15f, c);
        for (int toe = 0; toe < 4; ++toe) {
            // The toes fan out at -15, 25, 65 and 105 degrees, evenly about the heading, and the
            // inner two reach further.
            const float angle = heading - 60 + 40 * static_cast<float>(toe);
            const float reach = toe == 0 || toe == 3 ? 0.23f : 0.27f;
            p.Disc(pad + Polar(angle, reach), 0.065f, c);
        }
    }
    return p.Finish(name);
}

using FrameMaker = std::shared_ptr<const engine::Sprite> (*)(int, const std::string&);

// Checks frame by frame, so a set that is registered in part gets just the frames it lacks.
void RegisterSet(const char* set, int frames, FrameMaker make) {
    for (int i = 0; i < frames; ++i) {
        const std::string name = FrameName(set, i);
        if (!engine::SpriteRegistry::Find(name)) engine::SpriteRegistry::Register(make(i, name));
    }
}

void RegisterOnce(const char* name, const std::function<void(Picture&)>& draw) {
    if (engine::SpriteRegistry::Find(name)) return;
    Picture p(kTouchSize);
    draw(p);
    engine::SpriteRegistry::Register(p.Finish(name));
}

void RegisterTouchControls() {
    RegisterOnce(kStickBase, [](Picture& p) {
        p.Disc({0, 0}, 0.94f, Color(0.06f, 0.08f, 0.1f, 0.35f));
        p.Ring({0, 0}, 0.9f, 0.035f, WithAlpha(kCream, 0.6f));
        for (int i = 0; i < 4; ++i) {
            const float angle = 90.0f * static_cast<float>(i);
            const Vector2 tip = Polar(angle, 0.78f);
            // Two strokes run from the tip back to a smaller radius, which makes an arrowhead
            // pointing outwards.
            p.Stroke(tip, Polar(angle - 12, 0.64f), 0.03f, WithAlpha(kCream, 0.6f));
            p.Stroke(tip, Polar(angle + 12, 0.64f), 0.03f, WithAlpha(kCream, 0.6f));
        }
    });
    RegisterOnce(kStickKnob, [](Picture& p) {
        p.Disc({0, 0}, 0.9f, WithAlpha(kCream, 0.85f));
        p.Ring({0, 0}, 0.62f, 0.05f, WithAlpha(kAmber, 0.9f));
    });
    RegisterOnce(kAttack, [](Picture& p) {
        p.Disc({0, 0}, 0.94f, Color(0.6f, 0.2f, 0.2f, 0.8f));
        p.Ring({0, 0}, 0.9f, 0.035f, WithAlpha(kCream, 0.7f));
        ClawMarks(p, 1.3f, kCream);
    });
    RegisterOnce(kChangeRole, [](Picture& p) {
        p.Disc({0, 0}, 0.94f, Color(0.18f, 0.36f, 0.56f, 0.8f));
        p.Ring({0, 0}, 0.9f, 0.035f, WithAlpha(kCream, 0.7f));
        // Two arrows chasing each other round: the next unit.
        for (float start : {20.0f, 200.0f}) {
            p.Arc({0, 0}, 0.48f, 0.07f, start, start + 130, kCream);
            const Vector2 tip = Polar(start + 130, 0.48f);
            // The arc arrives at its tip heading 90 degrees on from the tip's angle, so straight
            // back is minus 90. Strokes at minus 55 and minus 125 lie 35 degrees to either side of
            // that and form the arrowhead.
            p.Stroke(tip, tip + Polar(start + 130 - 55, 0.2f), 0.06f, kCream);
            p.Stroke(tip, tip + Polar(start + 130 - 125, 0.2f), 0.06f, kCream);
        }
    });
}

}  // namespace

std::string FrameName(std::string_view set, int frame) {
    return std::string(set) + "/" + std::to_string(frame);
}

void Register() {
    // Each set is tied to its painter by its place in kLoadingSets, so reordering the names there
    // means reordering these lines too.
    RegisterSet(kLoadingSets[0], kSpinFrames, &SpinFrame);
    RegisterSet(kLoadingSets[1], kWalkFrames, &WalkFrame);
    RegisterSet(kLoadingSets[2], kPawFrames, &PawFrame);
    RegisterTouchControls();
}

}  // namespace zarnoth::menu_pictures
