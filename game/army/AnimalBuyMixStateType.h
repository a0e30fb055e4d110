#pragma once

#include <cstdint>

namespace zarnoth {

// The views of the menu camera: the garage, the fusion machine's two input slots and its
// output, and the box a new animal is shown in.
enum class AnimalBuyMixStateType : std::int32_t {
    garage = 0,
    mixMachine1 = 1,
    mixMachine2 = 2,
    mixMachineOutput = 3,
    buyAnimalCutscene = 4,
};

}  // namespace zarnoth
