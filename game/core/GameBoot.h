#pragma once

namespace zarnoth {

// Registers every scene of the game with the running engine and starts loading
// the first one ("menu").
void BootGame();

}  // namespace zarnoth
