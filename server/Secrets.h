#pragma once

// The players' secrets: made from the system's random source, stored only as a salted
// SHA-256, compared in constant time.

#include <cstdint>
#include <string>

namespace zarnoth_server {

// `bytes` random bytes as lower-case hex. Throws std::runtime_error when the random source
// fails.
std::string RandomHex(int bytes);
// A random number below 2^62, for ids that cannot be guessed one from another.
std::uint64_t RandomId();
// Hex of SHA-256(salt + secret).
std::string SecretHash(const std::string& salt, const std::string& secret);
// Equal texts, in a time that depends only on their length.
bool SameSecret(const std::string& a, const std::string& b);

}  // namespace zarnoth_server
