/*
 * Draws cameras, screen passes and the overlay with OpenGL 3.3 into a window or render textures.
 * CreateGlRenderer opens the window, and Init must succeed before anything is drawn. Meshes and
 * textures are uploaded on first use and cached by id and version; FinishFrame swaps the window
 * and then frees the copies of released ones. The drawing methods share one GL state machine: each
 * sets the state it needs and puts back part of it, so the order of calls inside DrawCamera
 * matters.
 */
#include "GlRenderer.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <unordered_map>

#include "GlOverlay.h"
#include "GlPostShaders.h"
#include "GlShaders.h"
#include "GpuLifetime.h"
#include "OverlayState.h"
#include "SharedRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"

namespace engine::detail {

namespace {

// Returns 0 on failure, with the driver's log in `error` and the shader object already deleted, so
// callers have nothing to free.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A shader with `part` after its #version line.
std::string WithAfterVersion(const char* shader, const char* part) {
    std::string source(shader);
    // GLSL wants #version before any other code, so the part goes in behind the first line break.
    // Without a line break, npos + 1 wraps to 0 and the part lands at the front.
    const size_t line = source.find('\n') + 1;
    source.insert(line, part);
    return source;
}

// Builds a program from two sources, or returns 0 with the reason in `error`. The grading
// functions go into the fragment shader even if it never calls them; only instanced vertex shaders
// get the shared instance inputs.
GLuint Link(const char* vs, const char* fs, bool instanced, std::string& error) {
    const std::string vertex = instanced ? WithAfterVersion(vs, shaders::kInstancedInputs) : vs;
    GLuint v = Compile(GL_VERTEX_SHADER, vertex.c_str(), error);
    if (!v) return 0;
    const std::string graded = WithAfterVersion(fs, shaders::kGradeFunctions);
    GLuint f = Compile(GL_FRAGMENT_SHADER, graded.c_str(), error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The linked program keeps its attached shaders alive; they are only marked here and go when
    // it is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Uniform locations of a program, looked up once.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    // A name the program lacks is stored as -1, and GL ignores writes to location -1. DrawBlit
    // relies on this when it sets each material parameter whether or not the pass uses it.
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
};

void SetColor3(GLint loc, Color c) {
    glUniform3f(loc, c.r, c.g, c.b);
}
void SetColor4(GLint loc, Color c) {
    glUniform4f(loc, c.r, c.g, c.b, c.a);
}
// No transpose: the matrix already lies in memory column by column, as FillInstances also assumes.
void SetMatrix(GLint loc, const Matrix4x4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

// GPU copy of one mesh. Both vertex arrays read positions from vbo and indices from ebo; vao adds
// the shading and instance attributes, outlineVao the averaged normals in smoothVbo. subCount and
// subOffset run in parallel, one entry per submesh, with the offset in bytes.
struct GpuMesh {
    GLuint vao = 0, outlineVao = 0, vbo = 0, smoothVbo = 0, ebo = 0;
    std::vector<GLsizei> subCount;
    std::vector<size_t> subOffset;
    uint32_t version = 0;
};

// fbo stays 0 for plain textures, and depth also for render textures without depth bits.
struct GpuTexture {
    GLuint texture = 0, fbo = 0, depth = 0;  // depth: a texture, for screen passes
    uint32_t version = 0;
};

// 16 + 9 + 4 + 4 floats, starting at 0, 16, 25 and 29. FillInstances writes this layout and the
// mesh Upload points the attributes at it, so all three must change together.
constexpr int kInstanceFloats = 33;  // model matrix, normal matrix, colour, emission

class GlRenderer final : public SharedRenderer {
  public:
    GlRenderer(const RenderOptions& options, std::unique_ptr<Window> window)
        : SharedRenderer(options), window_(std::move(window)) {}
    ~GlRenderer() override;
    bool Init(std::string& error);

    bool hasWindow() const override { return true; }
    Window* window() override { return window_.get(); }
    void OnFrameBegin() override;
    PixelImage ReadPixels(const RenderTexture& texture) override;

  protected:
    void DrawCamera(const Camera& camera, const CameraQueue& queue,
                    const SceneTarget& target) override;
    void DrawBlit(RenderTexture& source, RenderTexture* destination, const Material& material,
                  int pass, int screenW, int screenH) override;
    void DrawOverlay() override;
    void FinishFrame(bool capture) override;

  private:
    GpuMesh& Upload(const Mesh& mesh);
    GpuTexture& Upload(const Texture& texture);
    GLuint TextureId(const Texture& texture) { return Upload(texture).texture; }
    void DrawBatches(const std::vector<DrawBatch>& batches, bool depthOnly);
    // The instance attributes of instances [start, start + count) into scratch_.
    void FillInstances(const DrawBatch& b, size_t start, size_t count);
    void DrawSketches(const Camera& camera, const std::vector<DrawBatch>& batches);
    void SetGrading(Program& program, const Texture* lookup);
    Program* BlitProgram(const Material& material, int pass);
    bool RenderShadowMap(const Camera& camera, Matrix4x4& lightViewProj);
    void DrawSky(const Camera& camera);
    void DrawOutlines(const Camera& camera, const CameraQueue& queue);
    void DrawParticles(const Camera& camera, const CameraQueue& queue);
    void Forget();
    PixelImage ReadFramebuffer(GLuint fbo, int width, int height);

    // Declared before the overlay and so destroyed after it. The window carries the GL context,
    // which has to outlive the delete calls in the destructor.
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlOverlay> overlay_;
    Program lit_, depth_, sky_, outline_, color_, particle_, sketch_;
    Program edge_, pencil_, ao_, motionBlur_, bloomPrefilter_, bloomDown_, bloomUp_, fxaa_;
    // The composite with and without the occlusion, the blur and the antialiasing (index:
    // occlusion 1 + blur 2 + antialiasing 4), chosen by the material's _OcclusionOn, _BlurOn
    // and _AntialiasOn.
    Program uber_[8];
    bool blitWarned_ = false;
    GLuint emptyVao_ = 0, instanceVbo_ = 0, particleVao_ = 0, particleCornerVbo_ = 0,
           particleVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    // 0 until the first shadow map is made, so the first size compared always differs and
    // allocates it.
    int shadowSize_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    // Shared by mesh instances and particles, so its content lasts only until the next fill. As a
    // member it keeps its memory between draws.
    std::vector<float> scratch_;
    // The state last agreed with the window. OnFrameBegin compares against it to tell whether the
    // game or the window made a change.
    bool appliedFullscreen_ = false, appliedVSync_ = true;
    std::chrono::steady_clock::time_point nextFrame_ = std::chrono::steady_clock::now();
    int viewportW_ = 1, viewportH_ = 1;
};

GlRenderer::~GlRenderer() {
    SetTrackReleases(false);
    // The measurer holds a raw pointer to the overlay, so it is taken away before the overlay is
    // destroyed. The overlay in turn shuts down ImGui's GL backend and needs the context still
    // there.
    SetTextMeasurer(nullptr);
    overlay_.reset();
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteVertexArrays(1, &m.outlineVao);
        GLuint b[3] = {m.vbo, m.smoothVbo, m.ebo};
        glDeleteBuffers(3, b);
    }
    for (auto& [id, t] : textures_) {
        glDeleteTextures(1, &t.texture);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteTextures(1, &t.depth);
    }
    for (Program* p : {&lit_, &depth_, &sky_, &outline_, &color_, &particle_, &sketch_, &edge_,
                       &pencil_, &ao_, &motionBlur_, &bloomPrefilter_, &bloomDown_, &bloomUp_,
                       &uber_[0], &uber_[1], &uber_[2], &uber_[3], &fxaa_})
        if (p->id) glDeleteProgram(p->id);
    GLuint buffers[3] = {instanceVbo_, particleCornerVbo_, particleVbo_};
    glDeleteBuffers(3, buffers);
    GLuint vaos[2] = {emptyVao_, particleVao_};
    glDeleteVertexArrays(2, vaos);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

bool GlRenderer::Init(std::string& error) {
    // epoxy gives the version as major * 10 + minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (version " + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    const std::string occlusion =
        WithAfterVersion(shaders::kAmbientOcclusionFragment, shaders::kHalfSizeFunctions);
    const std::string blur = WithAfterVersion(
        shaders::kMotionBlurFragment,
        (std::string(shaders::kHalfSizeFunctions) + shaders::kVelocityFunctions).c_str());
    // One source for each combination of the three switches. i = 5 is 4 + 1, so it defines
    // UBER_OCCLUSION and UBER_FXAA and leaves out the velocity functions, which the composite
    // calls only under UBER_BLUR. A variant without occlusion or blur does not declare that
    // texture either.
    std::string composite[8];
    for (int i = 0; i < 8; ++i)
        composite[i] = WithAfterVersion(
            shaders::kUberFragment,
            (std::string(i & 1 ? "#define UBER_OCCLUSION\n" : "") +
             (i & 2 ? std::string("#define UBER_BLUR\n") + shaders::kVelocityFunctions : "") +
             (i & 4 ? std::string("#define UBER_FXAA\n") + shaders::kFxaaFunctions : ""))
                .c_str());
    const std::string fxaa = WithAfterVersion(shaders::kFxaaFragment, shaders::kFxaaFunctions);
    // The table holds bare pointers; the strings `occlusion`, `blur` and `fxaa` above have to live
    // until the loop below has linked them.
    struct {
        Program* p;
        const char* vs;
        const char* fs;
        bool instanced = false;
    } programs[] = {{&lit_, shaders::kLitVertex, shaders::kLitFragment, true},
                    {&depth_, shaders::kDepthVertex, shaders::kDepthFragment},
                    {&sky_, shaders::kSkyVertex, shaders::kSkyFragment},
                    {&outline_, shaders::kOutlineVertex, shaders::kColorFragment},
                    {&particle_, shaders::kParticleVertex, shaders::kParticleFragment},
                    {&sketch_, shaders::kSketchVertex, shaders::kSketchFragment, true},
                    {&edge_, shaders::kScreenVertex, shaders::kEdgeFragment},
                    {&pencil_, shaders::kScreenVertex, shaders::kPencilFragment},
                    {&ao_, shaders::kScreenVertex, occlusion.c_str()},
                    {&motionBlur_, shaders::kScreenVertex, blur.c_str()},
                    {&bloomPrefilter_, shaders::kScreenVertex, shaders::kBloomPrefilterFragment},
                    {&bloomDown_, shaders::kScreenVertex, shaders::kBloomDownFragment},
                    {&bloomUp_, shaders::kScreenVertex, shaders::kBloomUpFragment},
                    {&fxaa_, shaders::kScreenVertex, fxaa.c_str()}};
    for (auto& p : programs) {
        p.p->id = Link(p.vs, p.fs, p.instanced, error);
        // The first failure ends Init with the log in `error`; CreateGlRenderer then drops the
        // renderer and returns null.
        if (!p.p->id) return false;
    }
    for (int i = 0; i < 8; ++i) {
        uber_[i].id = Link(shaders::kScreenVertex, composite[i].c_str(), false, error);
        if (!uber_[i].id) return false;
    }
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    SetTrackReleases(true);

    // A square of side 1 around zero, in the order a triangle strip wants: bottom left, bottom
    // right, top left, top right.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleCornerVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Each particle is 8 floats: position and size at location 1, colour at location 2, as
    // DrawParticles writes them. The divisor of 1 moves on once per particle instead of once per
    // corner.
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);

    overlay_ = std::make_unique<GlOverlay>(window_->nativeHandle(), window_->glContext());
    GlOverlay* overlay = overlay_.get();
    SetTextMeasurer(
        [overlay](const std::string& t, float size) { return overlay->Measure(t, size); });

    window_->SetScreenshotHandler([this] {
        auto stamp = std::chrono::system_clock::now().time_since_epoch();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(stamp).count();
        // This only asks for a capture; the pixels are read later, in FinishFrame. An exception,
        // for instance from the data folder, costs the screenshot but does not leave the handler.
        try {
            RequestCapture(
                (DataFolder::Path() / ("screenshot-" + std::to_string(ms) + ".png")).string());
        } catch (const std::exception& e) {
            Log::Warning(std::string("No screenshot: ") + e.what());
        }
    });
    Screen::SetTargetFrameRate(options_.targetFrameRate);
    Screen::SetVSync(options_.vsync);
    Screen::SetFullScreen(options_.fullscreen);
    // The window was opened with these same options, so they count as applied and the first
    // OnFrameBegin sees no difference.
    appliedFullscreen_ = options_.fullscreen;
    appliedVSync_ = options_.vsync;
    Screen::SetSize(window_->width(), window_->height());
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The game chooses its first graphics quality by this name.
    SystemInfo::SetGraphicsDeviceName(renderer ? renderer : "");
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + (renderer ? renderer : "?") + ", video driver " + window_->videoDriver());
    return true;
}

// Brings the window and Screen into step. Events are pumped first, since they can change the
// window's mode and size. If both sides changed the mode since the last frame, the game's wish is
// applied.
void GlRenderer::OnFrameBegin() {
    window_->PumpEvents();
    if (window_->closeRequested() && Engine::HasCurrent()) Engine::Current().QuitRequested(true);
    // The game may switch fullscreen or vsync through Screen; the window may through F11.
    if (Screen::fullScreen() != appliedFullscreen_) {
        window_->SetFullscreen(Screen::fullScreen());
    } else if (window_->fullscreen() != appliedFullscreen_) {
        Screen::SetFullScreen(window_->fullscreen());
    }
    // Takes the mode the window reports, not the one asked for. If the game asked for fullscreen
    // and the window stayed as it was, Screen goes back to false and the request is not repeated
    // every frame.
    appliedFullscreen_ = window_->fullscreen();
    Screen::SetFullScreen(appliedFullscreen_);
    if (Screen::vSync() != appliedVSync_) {
        window_->SetVSync(Screen::vSync());
        appliedVSync_ = Screen::vSync();
    }
    Screen::SetSize(window_->width(), window_->height());
}

// Returns the mesh's GPU copy, uploading it first if it is new or its version changed. An upload
// changes the bound vertex array and array buffer, so draw code binds its own afterwards. The
// reference stays valid while other meshes are added, as unordered_map does not move its elements;
// Forget can end it.
GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenVertexArrays(1, &g.outlineVao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.smoothVbo);
        glGenBuffers(1, &g.ebo);
    }
    g.version = mesh.version();
    const size_t n = mesh.vertices.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.vertices[i];
        // Missing normals become up and missing uv zero, so each vertex still fills its 8 floats.
        Vector3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, t.x, t.y});
    }
    // Outline normals: the normals of the vertices sharing a position, averaged,
    // so the widened silhouette has no gaps at hard edges.
    std::unordered_map<uint64_t, Vector3> sums;
    // Packs a position into 63 bits, 21 per axis, rounded to a ten-thousandth of a unit: 1.00004
    // and 1.0 both give 10000 and so share a normal. The mask cuts the upper bits of negative
    // numbers, which would otherwise spill into the other axes.
    auto keyOf = [](Vector3 p) {
        auto q = [](float v) {
            return static_cast<uint64_t>(static_cast<int64_t>(std::lround(v * 1e4f)) & 0x1FFFFF);
        };
        return (q(p.x) << 42) | (q(p.y) << 21) | q(p.z);
    };
    for (size_t i = 0; i < n; ++i)
        sums[keyOf(mesh.vertices[i])] += i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    std::vector<float> smooth;
    smooth.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        Vector3 s = sums[keyOf(mesh.vertices[i])].normalized();
        smooth.insert(smooth.end(), {s.x, s.y, s.z});
    }
    std::vector<uint32_t> indices;
    // Without this a second upload would append to the old submeshes.
    g.subCount.clear();
    g.subOffset.clear();
    // The submeshes share one index buffer: with 36 and 12 indices, their offsets are 0 and 36 * 4
    // = 144 bytes.
    for (const auto& sub : mesh.subMeshes) {
        g.subOffset.push_back(indices.size() * sizeof(uint32_t));
        g.subCount.push_back(static_cast<GLsizei>(sub.size()));
        indices.insert(indices.end(), sub.begin(), sub.end());
    }

    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // The vertex array remembers this binding, so it has to be made while g.vao is bound; draws
    // then need not bind the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // An attribute pointer keeps the buffer that is bound when it is set. Each mesh points at the
    // one instance buffer, and refilling that later keeps its name, so the pointers stay right.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei istride = kInstanceFloats * sizeof(float);
    // A mat4 takes four attribute locations, here 3 to 6, one for each column of 16 bytes.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(3 + a);
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(a * 4 * sizeof(float)));
        glVertexAttribDivisor(3 + a, 1);
    }
    // The normal matrix: three columns at locations 7 to 9, from floats 16, 19 and 22.
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(7 + a);
        glVertexAttribPointer(7 + a, 3, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>((16 + a * 3) * sizeof(float)));
        glVertexAttribDivisor(7 + a, 1);
    }
    // Colour from float 25 at location 10, emission from float 29 at location 11.
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(10 + a);
        glVertexAttribPointer(10 + a, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>((25 + a * 4) * sizeof(float)));
        glVertexAttribDivisor(10 + a, 1);
    }

    glBindVertexArray(g.outlineVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, g.smoothVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(smooth.size() * sizeof(float)),
                 smooth.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBindVertexArray(0);
    return g;
}

// Caches like the mesh version. Filter and wrap are read only here, so a change to them reaches
// the GPU with the next new version. Creating a render texture ends with framebuffer 0 bound, so
// fetch the fbo before binding a target.
GpuTexture& GlRenderer::Upload(const Texture& texture) {
    GpuTexture& g = textures_[texture.id()];
    if (g.texture && g.version == texture.version()) return g;
    const bool created = g.texture == 0;
    if (created) glGenTextures(1, &g.texture);
    g.version = texture.version();
    glBindTexture(GL_TEXTURE_2D, g.texture);
    const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // No mipmaps are made, and GL's default minifying filter expects them: without this line the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.isRenderTexture()) {
        // Storage is made once. The picture comes from drawing, and another glTexImage2D on a
        // version change would throw it away.
        if (created) {
            const auto& rt = static_cast<const RenderTexture&>(texture);
            glTexImage2D(GL_TEXTURE_2D, 0, rt.hdr() ? GL_RGBA16F : GL_RGBA8, rt.width(),
                         rt.height(), 0, GL_RGBA, rt.hdr() ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE,
                         nullptr);
            glGenFramebuffers(1, &g.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture,
                                   0);
            // The stencil comes along because DrawOutlines needs it; a render texture without
            // depth bits has neither.
            if (rt.depthBits() > 0) {
                glGenTextures(1, &g.depth);
                glBindTexture(GL_TEXTURE_2D, g.depth);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, rt.width(), rt.height(), 0,
                             GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                       g.depth, 0);
                glBindTexture(GL_TEXTURE_2D, g.texture);
            }
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Warning("A render texture's framebuffer is incomplete");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.pixels().data());
    }
    return g;
}

void GlRenderer::FillInstances(const DrawBatch& b, size_t start, size_t count) {
    // Sized to exactly this chunk, because the callers upload scratch_.size() floats.
    scratch_.resize(count * kInstanceFloats);
    float* out = scratch_.data();
    for (size_t i = 0; i < count; ++i, out += kInstanceFloats) {
        const Matrix4x4& w = b.models[start + i];
        std::copy(w.m, w.m + 16, out);
        Vector3 c0{w.m[0], w.m[1], w.m[2]}, c1{w.m[4], w.m[5], w.m[6]}, c2{w.m[8], w.m[9], w.m[10]};
        // Inverse transpose of the 3x3 part: keeps normals right under uneven scale.
        Vector3 n0 = Vector3::Cross(c1, c2), n1 = Vector3::Cross(c2, c0),
                n2 = Vector3::Cross(c0, c1);
        // The cross products divided by the determinant are the columns of the inverse transpose.
        // For a scale of (2, 1, 1), c1 x c2 is (1, 0, 0) and det is 2, so the first column becomes
        // (0.5, 0, 0).
        float det = Vector3::Dot(c0, n0);
        // A model flattened to no volume has no inverse; its normals become zero instead of
        // infinite.
        float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
        n0 *= inv, n1 *= inv, n2 *= inv;
        const float nm[9] = {n0.x, n0.y, n0.z, n1.x, n1.y, n1.z, n2.x, n2.y, n2.z};
        std::copy(nm, nm + 9, out + 16);
        // The colour and emission lists may be shorter than the models; the remaining instances
        // get white and no emission.
        const Color c = start + i < b.colors.size() ? b.colors[start + i] : Color::white();
        const Color e = start + i < b.emissions.size() ? b.emissions[start + i] : Color::clear();
        const float ce[8] = {c.r, c.g, c.b, c.a, e.r, e.g, e.b, e.a};
        std::copy(ce, ce + 8, out + 25);
    }
}

// Draws with the program the caller has made current: depth_ for shadow casters, lit_ otherwise.
// With depthOnly it sets no material state, and Sketch batches are drawn too, so they can cast
// shadows although DrawSketches gives them their colour.
void GlRenderer::DrawBatches(const std::vector<DrawBatch>& batches, bool depthOnly) {
    for (const DrawBatch& b : batches) {
        GpuMesh& gm = Upload(*b.mesh);
        const size_t sub = static_cast<size_t>(b.subMesh);
        if (sub >= gm.subCount.size() || gm.subCount[sub] == 0) continue;
        if (!depthOnly && b.material->shader()->kind() == Shader::Kind::Sketch) continue;
        if (!depthOnly) {
            const Material& m = *b.material;
            auto tex = m.mainTexture();
            glActiveTexture(GL_TEXTURE0);
            // White stands in for a missing texture, so the sampler does not read what the last
            // batch left bound.
            glBindTexture(GL_TEXTURE_2D, TextureId(tex ? *tex : *Texture::White()));
            Vector2 sc = m.GetTextureScale("_MainTex"), of = m.GetTextureOffset("_MainTex");
            glUniform4f(lit_["uMainST"], sc.x, sc.y, of.x, of.y);
            glUniform1i(lit_["uLit"], m.shader()->kind() == Shader::Kind::Unlit ? 0 : 1);
        }
        glBindVertexArray(gm.vao);
        // Splits large batches: with a limit of 100, 250 models would make draws of 100, 100 and
        // 50.
        for (size_t start = 0; start < b.models.size(); start += kMaxInstancesPerDraw) {
            const size_t count =
                std::min(b.models.size() - start, static_cast<size_t>(kMaxInstancesPerDraw));
            FillInstances(b, start, count);
            // Uploads above may have bound other buffers.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            // Asks for new storage for each chunk, so the driver need not wait for draws that
            // still read the old data.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                         scratch_.data(), GL_STREAM_DRAW);
            glDrawElementsInstanced(GL_TRIANGLES, gm.subCount[sub], GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(gm.subOffset[sub]),
                                    static_cast<GLsizei>(count));
            if (depthOnly) ++stats_.shadowDrawCalls;
        }
    }
    glBindVertexArray(0);
}

// Fills the sun's shadow map and hands back the matrix into it. On false, lightViewProj is
// untouched and DrawCamera turns shadows off in the shader. On true, the shadow framebuffer, its
// viewport and disabled culling stay set, so the caller has to set its own afterwards.
bool GlRenderer::RenderShadowMap(const Camera& camera, Matrix4x4& lightViewProj) {
    Light* sun = Light::Sun();
    // The low preset draws no shadows: on software rendering they cost a third of the frame.
    if (!sun || sun->shadows == LightShadows::None || camera.orthographic ||
        QualitySettings::qualityLevel() == 0)
        return false;
    const RenderSettings& rs = RenderSettings::Current();
    // On a software renderer the map's cost grows with its texels (clearing and filling it): the
    // high level's 1536 texels over 60 m, softened by four taps, cost three quarters of 2048.
    const int size = QualitySettings::qualityLevel() == 1 ? 1024 : 1536;
    // The quality level can change while the game runs; the same texture then gets new storage of
    // the other size.
    if (size != shadowSize_) {
        if (!shadowTex_) glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lookups return the result of a depth comparison instead of the depth. With linear
        // filtering, GL usually blends the results of neighbouring texels, which softens the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        // The framebuffer has no colour attachment, so colour drawing and reading are switched off
        // for it.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }
    // The shadowed region: a sphere over the nearer part of the view. The medium level
    // shadows the nearest 40 m at most: fewer casters, each seen across more texels.
    constexpr float kMediumShadowDistance = 40.0f;
    const float distance = std::min(
        {rs.shadowDistance, camera.farClipPlane,
         QualitySettings::qualityLevel() == 1 ? kMediumShadowDistance : rs.shadowDistance});
    // With a distance of 60 the sphere has radius 30 and its centre 30 ahead, so it begins at the
    // camera and ends 60 away. A map of 1536 then has texels of 60 / 1536, about 0.04 units.
    const float radius = distance * 0.5f;
    const Vector3 center = camera.transform()->position() + camera.transform()->forward() * radius;
    const Vector3 dir = sun->transform()->forward();
    const float texel = 2.0f * radius / static_cast<float>(size);
    std::vector<DrawBatch> casters;
    BuildShadowCasters({center, radius, dir, texel, camera.viewProjectionMatrix()}, casters);
    // Snap the centre to whole shadow texels so shadows do not shimmer as the camera moves.
    Quaternion lightRot = Quaternion::LookRotation(dir);
    Vector3 local = Quaternion::Inverse(lightRot) * center;
    // Only x and y are snapped, as a shift along the light does not move the texel grid. With
    // texels of 0.04, a local x of 1.03 is 25.75 texels and becomes 25, so 1.0.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const Vector3 snapped = lightRot * local;
    // The light's eye stands 3 radii back and the box is 6 radii deep, so the region's centre lies
    // in its middle, and casters well outside the sphere toward the sun still land in the map.
    Matrix4x4 view = Matrix4x4::View(snapped - dir * (radius * 3.0f), lightRot);
    Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f);
    lightViewProj = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    // glClear obeys the depth mask: with writes off, the old map would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both sides of a face are drawn, so thin sheets and open meshes cast shadows whichever way
    // they face.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, or lit surfaces would shade
    // themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_.id);
    SetMatrix(depth_["uLightViewProj"], lightViewProj);
    DrawBatches(casters, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void GlRenderer::DrawSky(const Camera& camera) {
    const RenderSettings& rs = RenderSettings::Current();
    // Runs after the opaque meshes. The depth buffer is cleared to 1, and LEQUAL lets a sky at
    // that farthest depth pass where nothing was drawn. Depth writes stay off so the sky leaves
    // the buffer as it was for later passes.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_.id);
    SetMatrix(sky_["uInvViewProj"], camera.viewProjectionMatrix().inverse());
    SetColor3(sky_["uTop"], rs.skyTopColor);
    SetColor3(sky_["uHorizon"], rs.skyHorizonColor);
    SetColor3(sky_["uGround"], rs.skyGroundColor);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawOutlines(const Camera& camera, const CameraQueue& q) {
    if (q.outlines.empty()) return;
    glUseProgram(outline_.id);
    SetMatrix(outline_["uViewProj"], camera.viewProjectionMatrix());
    glUniform2f(outline_["uViewport"], static_cast<float>(viewportW_),
                static_cast<float>(viewportH_));
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glDisable(GL_CULL_FACE);
    // First every silhouette into the stencil, then the widened shapes around them.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    // The middle value is for a failed depth test, so hidden pixels are marked like visible ones.
    glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
    glUniform1f(outline_["uWidth"], 0.0f);
    for (const OutlineDraw& o : q.outlines) {
        GpuMesh& gm = Upload(*o.mesh);
        SetMatrix(outline_["uModel"], o.model);
        glBindVertexArray(gm.outlineVao);
        for (size_t s = 0; s < gm.subCount.size(); ++s)
            glDrawElements(GL_TRIANGLES, gm.subCount[s], GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(gm.subOffset[s]));
    }
    // The rings are depth-tested: where a part is hidden (a foot in the ground, a unit
    // behind a wall) so is the ring around it, while the whole silhouette, hidden parts
    // included, still keeps the ring off the shape itself.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Draws only where no silhouette was marked. The mark is the same for all objects, so outlined
    // shapes that overlap get one ring around the group and none between them.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    for (const OutlineDraw& o : q.outlines) {
        GpuMesh& gm = Upload(*o.mesh);
        SetMatrix(outline_["uModel"], o.model);
        glUniform1f(outline_["uWidth"], o.width);
        SetColor4(outline_["uColor"], o.color);
        glBindVertexArray(gm.outlineVao);
        for (size_t s = 0; s < gm.subCount.size(); ++s)
            glDrawElements(GL_TRIANGLES, gm.subCount[s], GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(gm.subOffset[s]));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawParticles(const Camera& camera, const CameraQueue& q) {
    if (q.particles.empty()) return;
    glUseProgram(particle_.id);
    SetMatrix(particle_["uViewProj"], camera.viewProjectionMatrix());
    // The camera's own axes span the quads, so particles always face the view.
    Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    glUniform3f(particle_["uRight"], right.x, right.y, right.z);
    glUniform3f(particle_["uUp"], up.x, up.y, up.z);
    glEnable(GL_BLEND);
    // Particles are still tested against the scene's depth but do not write their own, or near
    // ones would cut holes into those drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    for (const ParticleSystem* ps : q.particles) {
        scratch_.clear();
        for (const auto& p : ps->particles()) {
            Color c = ps->ColorAt(p);
            scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z,
                                             ps->SizeAt(p), c.r, c.g, c.b, c.a});
        }
        // Additive systems add their light to what is there; the others cover it by their alpha.
        glBlendFunc(GL_SRC_ALPHA, ps->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                     scratch_.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(ps->particleCount()));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::SetGrading(Program& program, const Texture* lookup) {
    glUseProgram(program.id);
    glUniform1i(program["uGradeOn"], lookup ? 1 : 0);
    glUniform1i(program["uLut"], 2);
    // The strip is size * size wide and size high, so its height is the number of steps per
    // colour: a 1024 x 32 strip gives 32. Without a lookup, 1 is only a harmless filler.
    glUniform1f(program["uLutSize"], lookup ? static_cast<float>(lookup->height()) : 1.0f);
}

// Draws one camera: shadow map, clear, lit opaque meshes, sketches, sky, outlines, transparent
// meshes, particles. Outlines and see-through things come after the opaque ones because they are
// tested against their depth. The lit uniforms are set once, since a program keeps them while
// others are in use.
void GlRenderer::DrawCamera(const Camera& camera, const CameraQueue& q, const SceneTarget& target) {
    Matrix4x4 lightViewProj;
    // Comes first because it binds its own framebuffer and viewport, which are replaced below.
    const bool shadows = !q.opaque.empty() && RenderShadowMap(camera, lightViewProj);

    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, target.gradeLookup ? TextureId(*target.gradeLookup) : 0);
    glActiveTexture(GL_TEXTURE0);
    for (Program* p : {&lit_, &sky_, &outline_, &particle_, &sketch_})
        SetGrading(*p, target.gradeLookup);

    GLuint fbo = 0;
    // A texture given by the target goes before the camera's own; with neither, the picture goes
    // to the window, framebuffer 0.
    if (target.texture)
        fbo = Upload(*target.texture).fbo;
    else if (camera.targetTexture)
        fbo = Upload(*camera.targetTexture).fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    viewportW_ = camera.pixelWidth();
    viewportH_ = camera.pixelHeight();
    glViewport(0, 0, viewportW_, viewportH_);
    // glClear obeys the write masks, so they are opened before it.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearStencil(0);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g,
                         camera.backgroundColor.b, camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // Meshes are wound clockwise seen from the front, as the left-handed world has it.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const RenderSettings& rs = RenderSettings::Current();
    Light* sun = Light::Sun();
    glUseProgram(lit_.id);
    SetMatrix(lit_["uViewProj"], camera.viewProjectionMatrix());
    SetMatrix(lit_["uLightViewProj"], lightViewProj);
    glUniform1i(lit_["uMainTex"], 0);
    glUniform1i(lit_["uShadowMap"], 1);
    glUniform1i(lit_["uShadowOn"], shadows ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1f(lit_["uShadowStrength"], sun ? sun->shadowStrength : 0.0f);
    // Soft shadows take four taps only from quality level 2 on; below that one tap has to do.
    const bool soft =
        sun && sun->shadows == LightShadows::Soft && QualitySettings::qualityLevel() >= 2;
    glUniform1i(lit_["uShadowTaps"], soft ? 4 : 1);
    glUniform1f(lit_["uShadowTexel"], shadowSize_ ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
    // Without a sun the direction is a mere placeholder, as the light colour below is black.
    Vector3 dir = sun ? sun->transform()->forward() : Vector3::down();
    glUniform3f(lit_["uLightDir"], dir.x, dir.y, dir.z);
    SetColor3(lit_["uLightColor"], sun ? sun->color * sun->intensity : Color::black());
    SetColor3(lit_["uAmbientSky"], rs.ambientLight);
    SetColor3(lit_["uAmbientGround"], rs.ambientLight * 0.6f);
    glUniform1i(lit_["uFogMode"], !rs.fog ? 0 : rs.fogMode == FogMode::Linear ? 1 : 2);
    SetColor3(lit_["uFogColor"], rs.fogColor);
    glUniform3f(lit_["uFogParams"], rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
    Vector3 eye = camera.transform()->position();
    glUniform3f(lit_["uEye"], eye.x, eye.y, eye.z);
    DrawBatches(q.opaque, false);
    DrawSketches(camera, q.opaque);
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(camera);

    DrawOutlines(camera, q);

    if (!q.transparent.empty()) {
        // The sky and outline passes may have changed the program. The uniforms set above still
        // hold in lit_, so selecting it is enough.
        glUseProgram(lit_.id);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is tested but not written, so a see-through surface does not hide another one
        // drawn later behind it.
        glDepthMask(GL_FALSE);
        DrawBatches(q.transparent, false);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(camera, q);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the batches that DrawBatches left out for their Sketch material. Each batch is drawn up to
// twice: first the widened back faces in the outline colour, then the shape itself with strokes.
// It leaves at once if no batch is a sketch, so ordinary scenes pay no program switch.
void GlRenderer::DrawSketches(const Camera& camera, const std::vector<DrawBatch>& batches) {
    bool any = false;
    for (const DrawBatch& b : batches)
        any = any || b.material->shader()->kind() == Shader::Kind::Sketch;
    if (!any) return;
    glUseProgram(sketch_.id);
    SetMatrix(sketch_["uViewProj"], camera.viewProjectionMatrix());
    Light* sun = Light::Sun();
    Vector3 dir = sun ? sun->transform()->forward() : Vector3::down();
    glUniform3f(sketch_["uLightDir"], dir.x, dir.y, dir.z);
    glUniform1i(sketch_["uMainTex"], 0);
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        if (m.shader()->kind() != Shader::Kind::Sketch) continue;
        GpuMesh& gm = Upload(*b.mesh);
        const size_t sub = static_cast<size_t>(b.subMesh);
        if (sub >= gm.subCount.size() || gm.subCount[sub] == 0) continue;
        auto tex = m.mainTexture();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureId(tex ? *tex : *Texture::White()));
        Vector2 sc = m.GetTextureScale("_MainTex"), of = m.GetTextureOffset("_MainTex");
        glUniform4f(sketch_["uMainST"], sc.x, sc.y, of.x, of.y);
        SetColor4(sketch_["uSketchColor"], m.GetColor("_SketchColor"));
        SetColor4(sketch_["uOutlineColor"], m.GetColor("_OutlineColor"));
        glUniform1f(sketch_["uTile"], m.HasProperty("_Tile") ? m.GetFloat("_Tile") : 1.0f);
        // Outline widths are in hundredths of a world unit.
        const float expand = m.GetFloat("_OutlineWidth") * 0.01f *
                             (m.HasProperty("_ExpandFactor") ? m.GetFloat("_ExpandFactor") : 1.0f);
        glBindVertexArray(gm.vao);
        // Pass 0 is the outline and pass 1 the shape; without a positive width the loop starts at
        // 1. An _OutlineWidth of 3 with no factor expands by 0.03 units.
        for (int pass = expand > 0 ? 0 : 1; pass < 2; ++pass) {
            glUniform1i(sketch_["uOutlinePass"], pass == 0 ? 1 : 0);
            glUniform1f(sketch_["uExpand"], pass == 0 ? expand : 0.0f);
            // The outline is the back of the widened shape.
            glCullFace(pass == 0 ? GL_FRONT : GL_BACK);
            for (size_t start = 0; start < b.models.size(); start += kMaxInstancesPerDraw) {
                const size_t count =
                    std::min(b.models.size() - start, static_cast<size_t>(kMaxInstancesPerDraw));
                FillInstances(b, start, count);
                glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
                glBufferData(GL_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                             scratch_.data(), GL_STREAM_DRAW);
                glDrawElementsInstanced(GL_TRIANGLES, gm.subCount[sub], GL_UNSIGNED_INT,
                                        reinterpret_cast<void*>(gm.subOffset[sub]),
                                        static_cast<GLsizei>(count));
            }
        }
    }
    glCullFace(GL_BACK);
    glBindVertexArray(0);
    // Hands the lit program back to DrawCamera, whose calls expect it.
    glUseProgram(lit_.id);
}

// Chooses the program by shader kind and pass, or null for kinds that have no screen pass. Bloom
// uses pass 0 for the prefilter, 1 for down and any other for up. For the composite the material's
// floats act as switches: occlusion and antialiasing on with blur off give 1 + 4 = 5.
Program* GlRenderer::BlitProgram(const Material& material, int pass) {
    switch (material.shader()->kind()) {
        case Shader::Kind::PencilContour:
            return pass == 0 ? &edge_ : &pencil_;
        case Shader::Kind::AmbientOcclusion:
            return &ao_;
        case Shader::Kind::MotionBlur:
            return &motionBlur_;
        case Shader::Kind::Bloom:
            return pass == 0 ? &bloomPrefilter_ : pass == 1 ? &bloomDown_ : &bloomUp_;
        case Shader::Kind::Uber:
            return &uber_[(material.GetFloat("_OcclusionOn") > 0.5f ? 1 : 0) +
                          (material.GetFloat("_BlurOn") > 0.5f ? 2 : 0) +
                          (material.GetFloat("_AntialiasOn") > 0.5f ? 4 : 0)];
        case Shader::Kind::Fxaa:
            return &fxaa_;
        default:
            return nullptr;
    }
}

// Runs one screen pass from source into destination, or into the window if that is null. Each
// texture and parameter of the material goes to the uniform of the same name, so a new parameter
// needs no code here. A shader without a screen pass draws nothing and is logged once per
// renderer.
void GlRenderer::DrawBlit(RenderTexture& source, RenderTexture* destination,
                          const Material& material, int pass, int screenW, int screenH) {
    Program* program = BlitProgram(material, pass);
    if (!program) {
        if (!blitWarned_)
            Log::Error("Shader '" + material.shader()->name() + "' has no screen pass");
        blitWarned_ = true;
        return;
    }
    // Uploaded before the target is bound, because creating a render texture resets the
    // framebuffer binding.
    const GLuint sourceTex = Upload(source).texture;
    if (destination) {
        glBindFramebuffer(GL_FRAMEBUFFER, Upload(*destination).fbo);
        glViewport(0, 0, destination->width(), destination->height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenW, screenH);
    }
    // The pass has to write each pixel whatever the last camera left in the depth and stencil
    // state.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    Program& p = *program;
    glUseProgram(p.id);
    // The texel size for a 1920 x 1080 texture is (1/1920, 1/1080, 1920, 1080). Programs that do
    // not use it have no location for it, and the call does nothing.
    auto bind = [&](const std::string& name, GLuint texture, int unit, int w, int h) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(p[name.c_str()], unit);
        glUniform4f(p[(name + "_TexelSize").c_str()], 1.0f / static_cast<float>(w),
                    1.0f / static_cast<float>(h), static_cast<float>(w), static_cast<float>(h));
    };
    bind("_MainTex", sourceTex, 0, source.width(), source.height());
    int unit = 1;
    for (const auto& [name, slot] : material.textures()) {
        // The source already sits on unit 0 as _MainTex, so the material's own one must not
        // replace it.
        if (name == "_MainTex" || !slot.texture) continue;
        const Texture& t = *slot.texture;
        GLuint id = 0;
        // A render texture under this name stands for its depth attachment, not its colours.
        if (name == "_CameraDepthTexture" && t.isRenderTexture())
            id = Upload(t).depth;
        else
            id = TextureId(t);
        bind(name, id, unit++, t.width(), t.height());
    }
    for (const auto& [name, v] : material.floats()) glUniform1f(p[name.c_str()], v);
    for (const auto& [name, c] : material.colors()) SetColor4(p[name.c_str()], c);
    for (const auto& [name, m] : material.matrices()) SetMatrix(p[name.c_str()], m);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Goes straight to the window at its full size, so screen passes do not touch the overlay. The
// function passed on uploads a texture when an item first needs it.
void GlRenderer::DrawOverlay() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window_->width(), window_->height());
    overlay_->Draw([this](const Texture& t) { return TextureId(t); });
}

PixelImage GlRenderer::ReadFramebuffer(GLuint fbo, int width, int height) {
    PixelImage img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The window's picture is in the back buffer until the swap; after it the content is
    // undefined.
    if (fbo == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(img.rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // With a height of 3, image row 0 comes from raw row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < height; ++y)
        std::copy(raw.begin() + static_cast<long>(static_cast<size_t>(height - 1 - y) * row),
                  raw.begin() + static_cast<long>(static_cast<size_t>(height - y) * row),
                  img.rgba.begin() + static_cast<long>(static_cast<size_t>(y) * row));
    return img;
}

PixelImage GlRenderer::ReadPixels(const RenderTexture& texture) {
    // A texture nothing was drawn into gives an empty image and is not created on the GPU for it.
    // HDR values outside 0 to 1 are clamped on the way to bytes.
    if (texture.renderCount() == 0) return {};
    return ReadFramebuffer(Upload(texture).fbo, texture.width(), texture.height());
}

// Frees the GPU copies of meshes and textures that are gone. A texture's destructor only notes its
// id, as it may run where no GL context is current. Ids that were never uploaded have no entry and
// are skipped; the lists are cleared so no id is handled twice.
void GlRenderer::Forget() {
    for (uint64_t id : ReleasedMeshes()) {
        auto it = meshes_.find(id);
        if (it == meshes_.end()) continue;
        GpuMesh& m = it->second;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteVertexArrays(1, &m.outlineVao);
        GLuint b[3] = {m.vbo, m.smoothVbo, m.ebo};
        glDeleteBuffers(3, b);
        meshes_.erase(it);
    }
    ReleasedMeshes().clear();
    for (uint64_t id : ReleasedTextures()) {
        auto it = textures_.find(id);
        if (it == textures_.end()) continue;
        glDeleteTextures(1, &it->second.texture);
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteTextures(1, &it->second.depth);
        textures_.erase(it);
    }
    ReleasedTextures().clear();
}

// Ends the frame: the capture is read before the swap, released objects are freed after it, and
// then the thread waits if a frame rate is set.
void GlRenderer::FinishFrame(bool capture) {
    if (capture) capture_ = ReadFramebuffer(0, window_->width(), window_->height());
    window_->Swap();
    Forget();
    const int fps = Screen::targetFrameRate();
    auto now = std::chrono::steady_clock::now();
    if (fps > 0) {
        const auto period = std::chrono::nanoseconds(1000000000LL / fps);
        // Adds the period to the planned time, not to the current one, so a late wake-up shortens
        // the next wait and the average rate holds. At 60 the period is 16,666,666 ns.
        nextFrame_ += period;
        // More than a whole period behind, the plan restarts from now. Otherwise one long pause
        // would be followed by a run of frames without any wait until the plan caught up.
        if (nextFrame_ < now - period) nextFrame_ = now;
        std::this_thread::sleep_until(nextFrame_);
    } else {
        nextFrame_ = now;
    }
}

}  // namespace

// Returns null with the reason in `error` if the window does not open or Init fails. In the second
// case the renderer and the window it owns are destroyed on the way out.
std::unique_ptr<RenderSystem> CreateGlRenderer(const RenderOptions& options, std::string& error) {
    WindowOptions wo;
    wo.title = options.title;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.vsync = options.vsync;
    wo.hidden = options.hidden;
    auto window = Window::Open(wo, error);
    if (!window) return nullptr;
    auto r = std::make_unique<GlRenderer>(options, std::move(window));
    if (!r->Init(error)) return nullptr;
    return r;
}

}  // namespace engine::detail
