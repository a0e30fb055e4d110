#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::serial {

// Base of every failure raised by this module.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A stream that is not a well-formed object stream, or one that exceeds the reader's limits.
class ReadError : public Error {
  public:
    ReadError(const std::string& message, std::size_t offset);

    // Byte offset in the stream at which the problem was found.
    std::size_t Offset() const { return offset_; }

  private:
    std::size_t offset_;
};

// A graph that cannot be written: a value that does not fit its declared member type, two
// different member lists under one class name, nesting that is too deep.
class WriteError : public Error {
  public:
    using Error::Error;
};

// A typed member or element lookup that does not match what the object holds.
class AccessError : public Error {
  public:
    using Error::Error;
};

}  // namespace engine::serial
