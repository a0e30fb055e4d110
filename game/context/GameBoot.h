#pragma once

namespace zarnoth {

class HostActivity;

// Registers every scene of the game with the running engine and starts loading
// the first one ("menu"), with the desktop host behind the host bridge.
void BootGame();
// The same with `host` behind the bridge; it must outlive the run.
void BootGame(HostActivity& host);
// The game's settings of the running engine's physics world (part of BootGame).
void ConfigurePhysics();

}  // namespace zarnoth
