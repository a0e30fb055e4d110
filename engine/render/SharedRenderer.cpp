/*
 * Draws the live cameras of a frame: each gets a queue and a plan of its screen effects, then its
 * scene goes either straight to its target or into a temporary texture that a chain of passes
 * turns into the final picture. The backend's virtual calls do the actual drawing. OnRender also
 * gathers the 3D labels that OnGUIBegin turns into overlay text, so the GUI calls have to follow
 * it in the same frame, and OnFrameEnd closes the frame and saves a requested screenshot.
 */
#include "SharedRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"

namespace engine::detail {

namespace {
// Whether two views see the world alike, to rounding.
bool SameView(const Matrix4x4& a, const Matrix4x4& b) {
    // The tolerance is fixed for entries up to 1 and grows with larger ones: 1e-6 at 0.5, 1e-4 at
    // 100.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-6f * std::max(1.0f, std::fabs(a.m[i]))) return false;
    return true;
}
}  // namespace

SharedRenderer::SharedRenderer(const RenderOptions& options)
    : options_(options),
      ao_(Shader::Find("Hidden/AmbientOcclusion")),
      motionBlur_(Shader::Find("Hidden/MotionBlur")),
      bloom_(Shader::Find("Hidden/Bloom")),
      uber_(Shader::Find("Hidden/Uber")) {}

void SharedRenderer::OnRender() {
    stats_ = RenderStats{};
    labels_.clear();
    postChain_.clear();
    for (Camera* cam : Camera::allCameras()) {
        if (!cam->alive()) continue;
        BuildCameraQueue(*cam, queue_);
        CountQueue(queue_, stats_);
        Draw(*cam, queue_);
        // Only cameras without a target texture pass on their labels. The list is copied, because
        // queue_ is reused for the next camera.
        if (cam->targetTexture)
            cam->targetTexture->MarkRendered();
        else if (!queue_.texts.empty())
            labels_.emplace_back(cam, queue_.texts);
    }
}

// Uses a queue of its own, so a call made while OnRender is at work leaves queue_ alone. Its
// screen passes still add to the frame's counters, but its queue is not counted and its labels are
// not collected.
void SharedRenderer::RenderCamera(Camera& camera) {
    CameraQueue q;
    BuildCameraQueue(camera, q);
    Draw(camera, q);
    if (camera.targetTexture) camera.targetTexture->MarkRendered();
}

bool SharedRenderer::PostPlan::Has(PostStage s) const {
    return std::find(stages.begin(), stages.end(), s) != stages.end();
}

bool SharedRenderer::IsNeutralLookup(const Texture& strip) {
    // The answer is kept for one strip, so the table is examined again only when another strip
    // arrives or this one's version changes.
    if (strip.id() != neutralId_ || strip.version() != neutralVersion_) {
        neutralId_ = strip.id();
        neutralVersion_ = strip.version();
        neutral_ = ColorLookup::IsNeutral(strip);
    }
    return neutral_;
}

// Collects what runs after the scene: the image effects on the camera's object, then the enabled
// stages in enum order. Without a layer there are no stages, but the effects still run.
// ColorGrading is listed only together with a lookup, which RunChain relies on.
SharedRenderer::PostPlan SharedRenderer::Plan(const Camera& camera) {
    PostPlan plan;
    for (ImageEffect* e : ImageEffect::All())
        if (e->gameObject() == camera.gameObject()) plan.effects.push_back(e);
    plan.layer = PostProcessLayer::On(camera.gameObject());
    if (!plan.layer) return plan;
    const auto& lookup = RenderSettings::Current().colorLookup;
    if (lookup && !IsNeutralLookup(*lookup)) plan.lookup = lookup;
    for (int i = 0; i < kPostStageCount; ++i) {
        const auto stage = static_cast<PostStage>(i);
        if (!PostProcessProfile::IsOn(stage)) continue;
        // A neutral table changes nothing: no grading work at all.
        if (stage == PostStage::ColorGrading && !plan.lookup) continue;
        plan.stages.push_back(stage);
    }
    // When grading is the only work, the scene's shaders apply the strip while drawing, which
    // saves the temporary texture and a full-screen pass.
    plan.gradeInScene = plan.effects.empty() && plan.stages.size() == 1 &&
                        plan.stages[0] == PostStage::ColorGrading;
    return plan;
}

void SharedRenderer::Draw(Camera& camera, const CameraQueue& queue) {
    PostPlan plan = Plan(camera);
    if (plan.fullScreen() || plan.gradeInScene) {
        postChain_.push_back({camera.gameObject()->name(), plan.stages, plan.gradeInScene, {}});
        // Points into a vector, so it holds only until the next push_back; both ways out of Draw
        // reset it.
        record_ = &postChain_.back();
    }
    // Grading in the scene comes with one listed stage, so fullScreen() is true for it as well and
    // it has to be let through separately.
    if (!plan.fullScreen() || plan.gradeInScene) {
        DrawCamera(camera, queue, {nullptr, plan.gradeInScene ? plan.lookup.get() : nullptr});
        record_ = nullptr;
        return;
    }
    // Kept beyond white, so only what is really bright blooms.
    auto scene = RenderTexture::GetTemporary(camera.pixelWidth(), camera.pixelHeight(), 24, true);
    DrawCamera(camera, queue, {scene.get(), nullptr});
    RunChain(camera, plan, scene);
    RenderTexture::ReleaseTemporary(scene);
    record_ = nullptr;
}

// Passes the picture through the effects in order, each reading the previous one's output, and
// ends with one composite that takes in the occlusion, blur and bloom made at smaller sizes. The
// caller keeps ownership of scene; the temporaries taken here are released before returning.
void SharedRenderer::RunChain(const Camera& camera, const PostPlan& plan,
                              const std::shared_ptr<RenderTexture>& scene) {
    const int w = camera.pixelWidth(), h = camera.pixelHeight();
    const bool ao = plan.Has(PostStage::AmbientOcclusion), blur = plan.Has(PostStage::MotionBlur),
               bloom = plan.Has(PostStage::Bloom), vignette = plan.Has(PostStage::Vignette),
               grade = plan.Has(PostStage::ColorGrading), aa = plan.Has(PostStage::Antialiasing);
    // One full-size composite: it antialiases and brings up the smaller occlusion and blur
    // as well.
    const bool uber = ao || blur || bloom || vignette || grade || aa;
    // Passes that replace the image; the last one writes the camera's own target.
    int writers = static_cast<int>(plan.effects.size()) + (uber ? 1 : 0);
    // Held until the end, because image may still point at the last effect's output while the
    // later passes read it.
    std::vector<std::shared_ptr<RenderTexture>> held;
    RenderTexture* image = scene.get();
    // Gives the target of the next full-size pass. With two effects and the composite, writers
    // starts at 3: two calls return textures, and the third reaches zero and returns null, which
    // Blit takes as the camera's own target.
    auto next = [&]() -> RenderTexture* {
        if (--writers == 0) return nullptr;
        held.push_back(RenderTexture::GetTemporary(w, h, 0, true));
        return held.back().get();
    };
    // Lets Blit resolve a null destination when the effects call it.
    blitCamera_ = &camera;
    for (ImageEffect* effect : plan.effects) {
        RenderTexture* out = next();
        effect->OnRenderImage(*image, out);
        image = out;
    }
    if (!plan.layer) {
        blitCamera_ = nullptr;
        for (auto& t : held) RenderTexture::ReleaseTemporary(t);
        return;
    }
    // If no stage is on, the last effect has already written the camera's target and image is
    // null. The passes below each depend on a stage, so they must stay guarded that way.
    PostProcessLayer& layer = *plan.layer;
    const Matrix4x4 viewProj = camera.viewProjectionMatrix();
    const Matrix4x4 inverseProjection = camera.projectionMatrix().inverse();
    // The occlusion at a quarter and the blur at half the size (each pixel keeps its view
    // depth for the composite's depth-aware upsampling).
    const int hw = std::max((w + 1) / 2, 1), hh = std::max((h + 1) / 2, 1);
    std::shared_ptr<RenderTexture> occlusion, smeared;
    if (ao) {
        // Depth comes from the scene texture even after effects have replaced the image, since
        // their targets are made without depth.
        ao_.SetTexture("_CameraDepthTexture", scene);
        ao_.SetMatrix("_Projection", camera.projectionMatrix());
        ao_.SetMatrix("_InverseProjection", inverseProjection);
        ao_.SetFloat("_Radius", layer.aoRadius);
        ao_.SetFloat("_Intensity", layer.aoIntensity);
        ao_.SetFloat("_Scale", 4);
        // Rounds up, so a width of 1281 gives 321.
        occlusion = RenderTexture::GetTemporary(std::max((w + 3) / 4, 1), std::max((h + 3) / 4, 1),
                                                0, true);
        Blit(*image, occlusion.get(), ao_, 0);
    }
    Matrix4x4 currentToPrevious = Matrix4x4::identity();
    bool still = true;
    if (blur) {
        // The first frame has no earlier view and uses the current one, so the camera counts as
        // still.
        Matrix4x4 previous = layer.hasPrevious ? layer.previousViewProjection : viewProj;
        // A camera that was nowhere (a degenerate pose) blurs nothing.
        for (float v : previous.m)
            if (!std::isfinite(v)) previous = viewProj;
        // Undoes the current view and applies the earlier one, which takes a point's clip position
        // now to where it was last time.
        currentToPrevious = previous * viewProj.inverse();
        still = SameView(previous, viewProj);
        motionBlur_.SetFloat(
            "_Strength", MotionBlurStrength(layer.motionBlurStrength, Time::unscaledDeltaTime()));
    }
    // A camera that stood still since the last frame smears nothing: no blur pass at all.
    const bool smear = blur && !still && motionBlur_.GetFloat("_Strength") > 0.0f;
    if (smear) {
        motionBlur_.SetTexture("_CameraDepthTexture", scene);
        motionBlur_.SetMatrix("_InverseProjection", inverseProjection);
        motionBlur_.SetMatrix("_CurrentToPrevious", currentToPrevious);
        motionBlur_.SetFloat("_Scale", 2);
        smeared = RenderTexture::GetTemporary(hw, hh, 0, true);
        Blit(*image, smeared.get(), motionBlur_, 0);
    }
    // Stored even when blur is off or skipped, so the next run compares with this view and not an
    // older one.
    layer.previousViewProjection = viewProj;
    layer.hasPrevious = true;
    std::vector<std::shared_ptr<RenderTexture>> levels;
    if (bloom) {
        // Bright parts at a quarter of the size (from the blurred picture when there is one),
        // blurred down to a 32nd and added back up.
        int lw = std::max((w + 3) / 4, 1), lh = std::max((h + 3) / 4, 1);
        // A 1280 x 720 picture gives levels of 320 x 180, 160 x 90, 80 x 45 and 40 x 22.
        for (int i = 0; i < 4; ++i) {
            levels.push_back(RenderTexture::GetTemporary(lw, lh, 0, true));
            lw = std::max(lw / 2, 1);
            lh = std::max(lh / 2, 1);
        }
        RenderTexture& bright = smeared ? *smeared : *image;
        bloom_.SetFloat("_Threshold", layer.bloomThreshold);
        // A quarter of the width ratio between source and first level: 1280 to 320 gives 1, and
        // the half-size blurred picture, 640 to 320, gives 0.5.
        bloom_.SetFloat("_Spread", 0.25f * static_cast<float>(bright.width()) /
                                       static_cast<float>(levels[0]->width()));
        Blit(bright, levels[0].get(), bloom_, 0);
        for (size_t i = 1; i < levels.size(); ++i) Blit(*levels[i - 1], levels[i].get(), bloom_, 1);
        // Works from the smallest level up. Each sum needs a fresh texture, because the level it
        // adds to is being read in the same pass. The sum then takes that level's place, so
        // levels[0] ends as the total and the list still owns exactly what has to be released.
        for (size_t i = levels.size() - 1; i > 0; --i) {
            auto sum = RenderTexture::GetTemporary(levels[i - 1]->width(), levels[i - 1]->height(),
                                                   0, true);
            bloom_.SetTexture("_BloomBase", levels[i - 1]);
            Blit(*levels[i], sum.get(), bloom_, 2);
            RenderTexture::ReleaseTemporary(levels[i - 1]);
            levels[i - 1] = sum;
        }
    }
    if (uber) {
        // The switches and inputs are set on every run, because uber_ serves all cameras and would
        // otherwise keep the previous one's values.
        uber_.SetFloat("_OcclusionOn", ao ? 1.0f : 0.0f);
        uber_.SetFloat("_BlurOn", smear ? 1.0f : 0.0f);
        uber_.SetFloat("_AntialiasOn", aa ? 1.0f : 0.0f);
        uber_.SetTexture("_CameraDepthTexture", ao || smear ? scene : nullptr);
        uber_.SetTexture("_OcclusionTex", occlusion);
        uber_.SetTexture("_BlurTex", smeared);
        uber_.SetMatrix("_InverseProjection", inverseProjection);
        uber_.SetMatrix("_CurrentToPrevious", currentToPrevious);
        uber_.SetFloat("_Strength", smear ? motionBlur_.GetFloat("_Strength") : 0.0f);
        uber_.SetTexture("_BloomTex", bloom ? std::shared_ptr<Texture>(levels[0])
                                            : std::shared_ptr<Texture>(Texture::White()));
        // The summed levels carry about one share each.
        uber_.SetFloat("_BloomIntensity",
                       bloom ? layer.bloomIntensity / static_cast<float>(levels.size()) : 0.0f);
        uber_.SetFloat("_Vignette", vignette ? layer.vignetteIntensity : 0.0f);
        uber_.SetFloat("_Aspect", static_cast<float>(w) / static_cast<float>(std::max(h, 1)));
        uber_.SetFloat("_LutOn", grade ? 1.0f : 0.0f);
        uber_.SetTexture("_Lut", grade ? plan.lookup : Texture::White());
        // The strip's height serves as the table size. The lookup cannot be null when grade is
        // set, as Plan skips the stage without one.
        uber_.SetFloat("_LutSize", grade ? static_cast<float>(plan.lookup->height()) : 1.0f);
        // This is the last writer, so next() returns null and the composite lands in the camera's
        // target.
        RenderTexture* out = next();
        Blit(*image, out, uber_, 0);
        image = out;
    }
    // The passes' materials keep no frame's textures alive.
    for (Material* m : {&ao_, &motionBlur_, &uber_}) m->SetTexture("_CameraDepthTexture", nullptr);
    uber_.SetTexture("_BloomTex", nullptr);
    uber_.SetTexture("_OcclusionTex", nullptr);
    uber_.SetTexture("_BlurTex", nullptr);
    bloom_.SetTexture("_BloomBase", nullptr);
    for (auto& l : levels) RenderTexture::ReleaseTemporary(l);
    for (const auto& t : {occlusion, smeared})
        if (t) RenderTexture::ReleaseTemporary(t);
    for (auto& t : held) RenderTexture::ReleaseTemporary(t);
    blitCamera_ = nullptr;
}

// Counts, records and draws one pass. It works only while RunChain has set blitCamera_: without a
// camera nothing could stand in for a null destination, so the call logs an error and draws
// nothing.
void SharedRenderer::Blit(RenderTexture& source, RenderTexture* destination, Material& material,
                          int pass) {
    if (!blitCamera_) {
        Log::Error("Graphics::Blit outside a camera's screen effects");
        return;
    }
    // Stays null for a camera without a target texture, and DrawBlit then draws to the screen at
    // the camera's pixel size.
    if (!destination) destination = blitCamera_->targetTexture.get();
    ++stats_.fullScreenPasses;
    if (record_) record_->passes.push_back(material.shader()->name() + "#" + std::to_string(pass));
    DrawBlit(source, destination, material, pass, blitCamera_->pixelWidth(),
             blitCamera_->pixelHeight());
    if (destination) destination->MarkRendered();
}

void SharedRenderer::OnGUIBegin() {
    Overlay::Clear();
    // 3D labels are drawn first, under the GUI, at their projected place.
    for (const auto& [cam, texts] : labels_) {
        const float screenH = static_cast<float>(cam->pixelHeight());
        // Half the height of the view at distance 1, for scaling by depth below.
        const float halfTan = std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f);
        for (const TextMesh* t : texts) {
            // A text may have died since OnRender collected it.
            if (!t->alive()) continue;
            Vector3 p = cam->WorldToScreenPoint(t->transform()->position());
            // Also drops labels behind the camera, before p.z is used as a divisor.
            if (p.z <= cam->nearClipPlane || p.z >= cam->farClipPlane) continue;
            // Turns a height in world units into pixels. With a 60 degree view 720 pixels high,
            // halfTan is about 0.577, so size 1 at depth 10 gives 720 / (2 * 0.577 * 10), about 62
            // pixels. An orthographic camera ignores depth.
            float size = cam->orthographic
                             ? t->characterSize * screenH / (2.0f * cam->orthographicSize)
                             : t->characterSize * screenH / (2.0f * halfTan * p.z);
            if (size < 2.0f) continue;
            OverlayItem item;
            item.kind = OverlayItem::Kind::Text;
            item.text = t->text;
            item.color = t->color;
            item.fontSize = size;
            Vector2 extent = Overlay::MeasureText(t->text, size);
            int a = static_cast<int>(t->anchor);
            // Anchors count row by row through a 3 by 3 grid: 5 is column 2, row 1, so fx = 1 and
            // fy = 0.5, the right edge at middle height.
            float fx = static_cast<float>(a % 3) * 0.5f, fy = static_cast<float>(a / 3) * 0.5f;
            // Screen points measure y from the bottom and the overlay from the top, hence the
            // flip.
            item.textPosition = {p.x - extent.x * fx, screenH - p.y - extent.y * fy};
            item.rect = {item.textPosition.x, item.textPosition.y, extent.x, extent.y};
            Overlay::Items().push_back(std::move(item));
        }
    }
}

void SharedRenderer::OnGUIEnd() {
    // Counted here, once both the labels and the GUI have added their items.
    stats_.overlayItems = static_cast<int>(Overlay::Items().size());
    DrawOverlay();
}

void SharedRenderer::OnFrameEnd() {
    ++frames_;
    // The counter has already gone up, so the first frame is number 1.
    if (!options_.screenshotPath.empty() && frames_ == options_.screenshotFrame)
        RequestCapture(options_.screenshotPath);
    // The request is taken and cleared before the frame is finished, so it serves one frame only.
    bool capture = captureRequested_;
    captureRequested_ = false;
    FinishFrame(capture);
    if (capture && !capturePath_.empty()) {
        // FinishFrame has to fill capture_ before this point. A failed write needs no branch here,
        // because WritePng logs its own warning.
        if (capture_.empty())
            Log::Warning("No screenshot written to " + capturePath_ +
                         ": headless runs draw no pixels");
        else if (WritePng(capturePath_, capture_))
            Log::Info("Screenshot written to " + capturePath_);
        capturePath_.clear();
    }
}

}  // namespace engine::detail
