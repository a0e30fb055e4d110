#pragma once

#include <string>
#include <vector>

namespace zarnoth {

// A key/value text list as stored in serialised content; no text lookup of the
// game reads it.
struct LocalizationItem {
    std::string key;
    std::string value;
};

struct LocalizationData {
    std::vector<LocalizationItem> items;
};

}  // namespace zarnoth
