/*
 * Writes a save file's description to one stream, or its SaveFileError to another.
 */
#include "InspectCommand.h"

#include <iostream>

#include "persistence/SaveFileInspect.h"
#include "persistence/SaveFormat.h"

int RunInspect(const std::string& path) {
    return RunInspect(path, std::cout, std::cerr);
}

int RunInspect(const std::string& path, std::ostream& out, std::ostream& err) {
    try {
        // The description is finished before anything is written, so a SaveFileError leaves `out`
        // untouched.
        out << zarnoth::DescribeSaveFile(path) << "\n";
        return 0;
    } catch (const zarnoth::SaveFileError& e) {
        err << "zarnoth inspect: " << path << ": " << e.what() << "\n";
        return 1;
    }
}
