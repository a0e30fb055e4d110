/*
 * Lists sound recipes or renders them to WAV files, as a command line asks. RunSoundCommand reads
 * all the words, insists on exactly one job, loads the recipe folder and only then lists or
 * renders, so a malformed command line is refused before a recipe is read. Messages about failures
 * go to `err`, results to `out`.
 */
#include "SoundCommand.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <system_error>

#include "engine/audio/SoundLibrary.h"
#include "engine/platform/ExecutablePath.h"

namespace zarnoth_tools {
namespace {

const char* kUsage =
    "usage: zarnoth sound --list\n"
    "       zarnoth sound NAME --out FILE.wav\n"
    "       zarnoth sound --all FOLDER\n"
    "options: --sounds DIR (recipe folder, default: the game's content/sounds)\n";

// Prints length, peak and rms, and leaves `out` in fixed notation with three decimals. Two samples
// of 0.5 and -0.5 have the peak 0.5 and the rms sqrt(0.5 / 2) = 0.5.
void Describe(const engine::AudioClip& clip, std::ostream& out) {
    float peak = 0;
    double sum = 0;
    for (float v : clip.floatData()) {
        peak = std::max(peak, std::fabs(v));
        sum += double(v) * v;
    }
    // An empty clip gets 0.0 instead of a division by zero.
    const double rms = clip.samples() ? std::sqrt(sum / double(clip.samples())) : 0.0;
    out << std::fixed << std::setprecision(3) << clip.length() << " s, peak " << peak << ", rms "
        << rms << "\n";
}

// The recipes beside an installed program (PREFIX/share/zarnoth/sounds), else the source
// tree's.
std::string DefaultFolder() {
    const std::filesystem::path bin = engine::ExecutableDir();
    std::error_code ec;
    if (!bin.empty()) {
        // Resolves ".." in the text of the path: /opt/p/bin with ../share/s becomes
        // /opt/p/share/s.
        const std::filesystem::path installed = (bin / ZARNOTH_SOUNDS_FROM_BIN).lexically_normal();
        // With the error code, a folder that cannot be examined counts as absent and the source
        // tree's is used.
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return ZARNOTH_SOUNDS_DIR;
}

}  // namespace

int RunSoundCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string folder = DefaultFolder();
    std::string name, outFile, allFolder;
    bool list = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value, whatever it looks like, and moves `i` past it
        // so that the loop does not read it again.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                err << "zarnoth sound: " << a << " needs a value\n" << kUsage;
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (a == "--list") {
            list = true;
        } else if (a == "--out") {
            if (!value(outFile)) return 2;
        } else if (a == "--all") {
            if (!value(allFolder)) return 2;
        } else if (a == "--sounds") {
            if (!value(folder)) return 2;
        } else if (!a.empty() && a[0] == '-') {
            err << "zarnoth sound: unknown option " << a << "\n" << kUsage;
            return 2;
        } else if (name.empty()) {
            name = a;
        } else {
            err << "zarnoth sound: one sound at a time (" << name << ", " << a << ")\n" << kUsage;
            return 2;
        }
    }
    // `--list` with a name counts 2 and no job at all counts 0; both are refused. `--list --out
    // a.wav` counts 1 but fails the last condition, since --out belongs to a name.
    const int modes = int(list) + int(!name.empty()) + int(!allFolder.empty());
    if (modes != 1 || (!name.empty() && outFile.empty()) || (name.empty() && !outFile.empty())) {
        err << kUsage;
        return 2;
    }

    engine::SoundLibrary library;
    try {
        library = engine::SoundLibrary::LoadFolder(folder);
    } catch (const engine::SoundRecipeError& e) {
        err << "zarnoth sound: " << e.what() << "\n";
        return 1;
    }

    if (list) {
        for (const std::string& n : library.names()) {
            out << n << "\t" << (library.IsMusic(n) ? "music" : "sound") << "\t"
                << library.fileOf(n);
            if (library.IsMusic(n)) out << "\t" << library.title(n);
            out << "\n";
        }
        return 0;
    }
    try {
        if (!name.empty()) {
            // Checked before rendering, so that an unknown name returns 2 like a bad command line
            // and not 1 like a failed render.
            if (!library.Has(name)) {
                err << "zarnoth sound: no sound named '" << name
                    << "' (zarnoth sound --list names them all)\n";
                return 2;
            }
            auto clip = library.Render(name);
            // The file is written before its path is printed, so a failed write leaves no line
            // that reports it.
            engine::WriteWav16(outFile, *clip);
            out << outFile << ": ";
            Describe(*clip, out);
            return 0;
        }
        // Makes missing parents too and accepts a folder that exists; a failure throws and ends in
        // the catch below.
        std::filesystem::create_directories(allFolder);
        for (const std::string& n : library.names()) {
            const std::string path = (std::filesystem::path(allFolder) / (n + ".wav")).string();
            auto clip = library.Render(n);
            engine::WriteWav16(path, *clip);
            out << path << ": ";
            Describe(*clip, out);
        }
        return 0;
    } catch (const std::exception& e) {
        // Files that --all wrote before the failure stay in the folder.
        err << "zarnoth sound: " << e.what() << "\n";
        return 1;
    }
}

int RunSoundCommand(const std::vector<std::string>& args) {
    return RunSoundCommand(args, std::cout, std::cerr);
}

}  // namespace zarnoth_tools
