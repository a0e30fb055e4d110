// Runs every file of corpus folders through one fuzz entry, built with the ordinary
// toolchain: a file that once crashed a reader keeps being read.
//
//   fuzz_replay TARGET FOLDER_OR_FILE...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ReplayEntries.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET FOLDER_OR_FILE...\n");
        return 2;
    }
    const std::string name = argv[1];
    const auto& entries = FuzzEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const FuzzEntry& e) { return e.name == name; });
    if (entry == entries.end()) {
        std::fprintf(stderr, "fuzz_replay: no target '%s'\n", name.c_str());
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_regular_file(argv[i], ec))
            files.push_back(argv[i]);
        else
            for (const auto& f : fs::recursive_directory_iterator(argv[i], ec))
                if (f.is_regular_file()) files.push_back(f.path());
        if (ec) {
            std::fprintf(stderr, "fuzz_replay: cannot read %s: %s\n", argv[i],
                         ec.message().c_str());
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "fuzz_replay: no corpus file for '%s'\n", name.c_str());
        return 2;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        // An entry that fails a property aborts, naming it; the file printed last is the one.
        std::fprintf(stderr, "%s\n", file.string().c_str());
        entry->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("fuzz_replay %s: %zu files read\n", name.c_str(), files.size());
    return 0;
}
