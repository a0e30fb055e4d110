#include "GpuLifetime.h"

namespace engine::detail {

namespace {
bool tracking = false;
}

std::vector<uint64_t>& ReleasedMeshes() {
    static std::vector<uint64_t> ids;
    return ids;
}

std::vector<uint64_t>& ReleasedTextures() {
    static std::vector<uint64_t> ids;
    return ids;
}

void NoteReleasedMesh(uint64_t id) {
    if (tracking) ReleasedMeshes().push_back(id);
}

void NoteReleasedTexture(uint64_t id) {
    if (tracking) ReleasedTextures().push_back(id);
}

void SetTrackReleases(bool on) {
    tracking = on;
    if (!on) {
        ReleasedMeshes().clear();
        ReleasedTextures().clear();
    }
}

}  // namespace engine::detail
