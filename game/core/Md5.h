#pragma once

#include <string>

namespace zarnoth {

// MD5 of the bytes of `text` as 32 upper-case hexadecimal digits; the integrity digest of the
// progress file is built with it.
std::string Getmd5(const std::string& text);

}  // namespace zarnoth
