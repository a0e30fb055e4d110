#include "core/ContentPaths.h"

namespace zarnoth {

std::filesystem::path ContentDir() {
    return ZARNOTH_CONTENT_DIR;
}

}  // namespace zarnoth
