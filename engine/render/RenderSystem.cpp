/*
 * Picks the renderer for a run and hands it to the engine: Install builds either the headless or
 * the GL one and registers it, and Get then finds it through the current engine. WritePng stands
 * apart from both and saves an RGBA picture to disk.
 */
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <memory>

#include "engine/core/Log.h"
#include "gl/GlRenderer.h"
#include "null/NullRenderer.h"

namespace engine {

bool WritePng(const std::string& path, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Warning("Cannot write " + path + ": the image is empty");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        Log::Warning("Cannot write " + path);
        return false;
    }
    return true;
}

namespace render {

std::string Install(Engine& engine, const RenderOptions& options) {
    std::unique_ptr<RenderSystem> system;
    if (options.headless) {
        system = std::make_unique<detail::NullRenderer>(options);
    } else {
        std::string error;
        system = detail::CreateGlRenderer(options, error);
        // Nothing is registered when creation fails: the caller gets the error text, while success
        // returns an empty string.
        if (!system) return error;
    }
    RenderSystem* raw = engine.AddSystemAs(std::move(system));
    engine.SetSystemAs<RenderSystem>(raw);
    return {};
}

RenderSystem* Get() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<RenderSystem>() : nullptr;
}

}  // namespace render
}  // namespace engine
