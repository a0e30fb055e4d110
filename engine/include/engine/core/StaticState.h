#pragma once

#include <functional>
#include <string>

namespace engine {

// Class-level state of game classes registers a reset here, so a test (or a new
// game) starts from the values the process started with. The list is the process's;
// the engine's own class-level state is per thread, so ResetAll resets the calling
// thread's.
namespace StaticState {
// Returns true so it can initialise a namespace-scope constant:
//   static const bool registered = StaticState::Register("Foo", &Foo::ResetStatics);
bool Register(std::string name, std::function<void()> reset);
void ResetAll();
}  // namespace StaticState

}  // namespace engine
