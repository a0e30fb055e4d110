#pragma once

// Reading the game's JSON content files (the species catalogue, the campaign) with every
// value checked: a fault names the file, the JSON pointer of the value and what is wrong.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"

namespace zarnoth {

inline std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

template <typename T>
std::string Show(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Where a field the game does not read is reported: at the object that holds it, or at
// the field itself.
enum class UnknownFieldAt { object, field };

// A value of a content file with the JSON pointer that leads to it and, where the file
// groups its values, the group it belongs to ("Day 2"), named after every fault below it.
// Faults throw `Error`.
template <class Error>
class ContentNode {
  public:
    ContentNode(std::string_view file, const nlohmann::json& value, std::string path,
                UnknownFieldAt unknownAt, std::string group = {})
        : file_(file),
          value_(value),
          path_(std::move(path)),
          unknownAt_(unknownAt),
          group_(std::move(group)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw Error(std::string(file_) + ": " +
                    (path_.empty() ? std::string("(top level)") : path_) + ": " + what +
                    (group_.empty() ? std::string() : " (" + group_ + ")"));
    }

    const nlohmann::json& value() const { return value_; }
    // This value, its faults and those of everything read below it naming `group`.
    ContentNode InGroup(std::string group) const {
        return ContentNode(file_, value_, path_, unknownAt_, std::move(group));
    }

    void ExpectObject() const {
        if (!value_.is_object()) Fail("expected an object, found " + Describe());
    }

    // A field that must be there.
    ContentNode Field(std::string_view key) const {
        const auto field = OptionalField(key);
        if (!field) Fail("missing field " + Quoted(key));
        return *field;
    }

    std::optional<ContentNode> OptionalField(std::string_view key) const {
        ExpectObject();
        const auto it = value_.find(key);
        if (it == value_.end()) return std::nullopt;
        return Below(*it, std::string(key));
    }

    // Rejects fields the game does not read, which are most often misspelt ones.
    void OnlyFields(std::initializer_list<std::string_view> known) const {
        ExpectObject();
        for (const auto& [key, item] : value_.items()) {
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            const ContentNode at = unknownAt_ == UnknownFieldAt::field ? Below(item, key) : *this;
            at.Fail("unknown field " + Quoted(key));
        }
    }

    std::size_t ArraySize() const {
        if (!value_.is_array()) Fail("expected an array, found " + Describe());
        return value_.size();
    }

    ContentNode Element(std::size_t index) const {
        return Below(value_.at(index), std::to_string(index));
    }

    int Int(int lo, int hi) const {
        if (!value_.is_number_integer()) Fail("expected a whole number, found " + Describe());
        bool inRange = false;
        if (value_.is_number_unsigned()) {
            const auto v = value_.get<std::uint64_t>();
            inRange = hi >= 0 && v <= static_cast<std::uint64_t>(hi) &&
                      (lo <= 0 || v >= static_cast<std::uint64_t>(lo));
        } else {
            const auto v = value_.get<std::int64_t>();
            inRange = v >= lo && v <= hi;
        }
        if (!inRange) Fail(value_.dump() + " is out of range " + Show(lo) + ".." + Show(hi));
        return static_cast<int>(value_.get<std::int64_t>());
    }

    float Float(float lo, float hi) const {
        if (!value_.is_number()) Fail("expected a number, found " + Describe());
        // Compared as the float the game keeps, so a written 1.4 meets a limit of 1.4f.
        const auto v = static_cast<float>(value_.get<double>());
        if (!std::isfinite(v) || v < lo || v > hi) {
            Fail(value_.dump() + " is out of range " + Show(lo) + ".." + Show(hi));
        }
        return v;
    }

    bool Bool() const {
        if (!value_.is_boolean()) Fail("expected true or false, found " + Describe());
        return value_.get<bool>();
    }

    // A text that may be empty only when `allowEmpty`.
    std::string String(bool allowEmpty = false) const {
        if (!value_.is_string()) Fail("expected a string, found " + Describe());
        std::string text = value_.get<std::string>();
        if (text.empty() && !allowEmpty) Fail("must not be empty");
        return text;
    }

    engine::Vector3 Vector(float lo, float hi) const {
        if (ArraySize() != 3) {
            Fail("expected three numbers [x, y, z], found " + std::to_string(value_.size()));
        }
        return {Element(0).Float(lo, hi), Element(1).Float(lo, hi), Element(2).Float(lo, hi)};
    }

    engine::Color Colour() const {
        const std::string text = String();
        const bool hex = text.size() == 7 && text[0] == '#' &&
                         std::all_of(text.begin() + 1, text.end(), [](char c) {
                             return std::isxdigit(static_cast<unsigned char>(c));
                         });
        if (!hex) Fail("expected a colour written #rrggbb, found " + Quoted(text));
        const auto channel = [&](int i) {
            return static_cast<std::uint8_t>(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16));
        };
        return engine::Color::FromBytes(channel(0), channel(1), channel(2));
    }

  private:
    ContentNode Below(const nlohmann::json& value, const std::string& step) const {
        return ContentNode(file_, value, path_ + "/" + step, unknownAt_, group_);
    }

    std::string Describe() const {
        if (!value_.is_structured()) return value_.dump();
        return std::string("an ") + (value_.is_object() ? "object" : "array");
    }

    std::string_view file_;
    const nlohmann::json& value_;
    std::string path_;
    UnknownFieldAt unknownAt_;
    std::string group_;
};

}  // namespace zarnoth
