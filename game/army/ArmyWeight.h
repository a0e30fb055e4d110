#pragma once

namespace zarnoth {

struct SavedSettings;

// The army's weight and life, summed from the catalogue's species; the weight limit of
// the garage (WeightMeter::maxWeight) is measured in it.

// Weight of the units standing in the scene now (the battle's deployed animals), not of
// the saved army.
int GetAllWeight();
// Weight of the saved army.
int GetTotalWeight(const SavedSettings& settings);
// Full life of the saved army.
int GetallLife(const SavedSettings& settings);

}  // namespace zarnoth
