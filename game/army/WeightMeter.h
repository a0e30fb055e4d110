#pragma once

namespace zarnoth {

// The weight gauge of the edit-army menu; it owns the army's weight limit.
class WeightMeter {
  public:
    // Kilograms the units standing in the garage may weigh together.
    static constexpr int maxWeight = 500;
};

}  // namespace zarnoth
