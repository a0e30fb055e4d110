// zarnoth-sound: the sound recipes' own program. `zarnoth sound ARGS` starts it (it lies
// beside the game's binary) with the same ARGS.

#include <csignal>
#include <string>
#include <vector>

#include "SoundCommand.h"

int main(int argc, char** argv) {
    // A .wav written past a file-size limit (ulimit -f) fails with a message, not the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    return zarnoth_tools::RunSoundCommand(std::vector<std::string>(argv + 1, argv + argc));
}
