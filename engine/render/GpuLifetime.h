#pragma once

#include <cstdint>
#include <vector>

// Ids of meshes and textures that were destroyed, so a backend can free their
// copies on the graphics device at the end of the frame.
namespace engine::detail {

std::vector<uint64_t>& ReleasedMeshes();
std::vector<uint64_t>& ReleasedTextures();
void NoteReleasedMesh(uint64_t id);
void NoteReleasedTexture(uint64_t id);
// Only a backend with device copies listens; otherwise nothing is kept.
void SetTrackReleases(bool on);

}  // namespace engine::detail
