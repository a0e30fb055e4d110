#pragma once

#include <string>

// Scenes for looking at the game's content without playing: `zarnoth --demo NAME`.
// "species": the 35 pure species in rows with their names; "fused": a few fused
// animals; "ragdoll": a unit flung away at its death; "sketch": animals in the
// hatched sketch look; "pencil": the pencil-contour screen effect; "map:N": battle
// map N (0-15) or the menu's garage (16). False for an unknown name.
bool RegisterGameDemo(const std::string& name);
