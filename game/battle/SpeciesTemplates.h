#pragma once

#include <memory>
#include <vector>

#include "catalogue/SpeciesData.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class SoundLibrary;
}  // namespace engine

namespace zarnoth {

// The body template of a species: the unit object (an AnimalBody with the species'
// values and clips) carrying the rig, one object per part with its collider (the
// ragdoll's bones) and a child "mesh" drawing its primitive in the part's colour,
// and the head anchor "headPosition" under the part the head hangs from.
std::shared_ptr<engine::Template> BuildBodyTemplate(const SpeciesRow& row);
// The head template: an AnimalHead carrying the head rig, its "attackPoint" and
// its skin slots. Its attack and die sounds come from `sounds` when given.
std::shared_ptr<engine::Template> BuildHeadTemplate(const SpeciesRow& row,
                                                    engine::SoundLibrary* sounds = nullptr);

// Fills the catalogue (SpeciesTable) with one entry per species of `rows`, in order, and
// the unit templates (SpeciesUnits::rows()) with their body and head templates.
void BuildSpeciesTemplates(const std::vector<SpeciesRow>& rows,
                           engine::SoundLibrary* sounds = nullptr);

// Every pure species side by side along +X, `spacing` apart, starting at `start`,
// facing the viewer (-Z); the units stand still (no faction). For screenshots.
std::vector<engine::GameObject*> LaySpeciesInRow(engine::Vector3 start, float spacing);

}  // namespace zarnoth
