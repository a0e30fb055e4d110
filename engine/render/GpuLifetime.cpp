#include "GpuLifetime.h"

namespace engine::detail {

// Per thread: what a thread's run releases is freed by that run's own backend and context.
namespace {
thread_local bool tracking = false;
}

std::vector<uint64_t>& ReleasedMeshes() {
    static thread_local std::vector<uint64_t> ids;
    return ids;
}

std::vector<uint64_t>& ReleasedTextures() {
    static thread_local std::vector<uint64_t> ids;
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
