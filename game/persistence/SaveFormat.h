#pragma once

// The save and level files: one binary object stream each, whose root is a `SavedSettings`, a
// `GameData` or a `SandboxLevelData`. Class names carry no namespace; members keep the names,
// order and types of the records; enumerations are written as nested "value__" records.
//
// Reading is strict about what it needs and lenient about the rest: every member must be there
// with its type, but any record form the stream format allows is accepted, bytes after the
// message end are ignored, and a null where a record belongs (an empty army slot, a missing
// wave) stands for nothing and is left out. Texts that are null read as empty. A value no
// save of this game can hold (a species id that is none, a negative count, a volume above 1,
// a position far outside the map, more units or waves than the game allows) is told in the
// log and not used: the unit, animal or wave is left out, a number takes its default.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/serial/Object.h"
#include "persistence/SandboxLevelData.h"
#include "persistence/SaveRecords.h"

namespace zarnoth {

// A stream that is not a file of the expected record.
class SaveFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace SaveFormat {

// The display name of the game's script library written into every file.
inline constexpr const char* kLibrary =
    "ZarnothGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Largest file read: the biggest real file is a few kilobytes.
inline constexpr std::size_t kMaxFileSize = std::size_t{8} << 20;
// Most units read from a saved army or a level's wave: the most a side can field in a
// battle (the level maker's own limit per wave is far lower, levelLimits::maxWaveUnits).
inline constexpr std::size_t kMaxSavedUnits = 2000;
// A level holds at most 20 waves.
inline constexpr std::size_t kMaxLevelWaves = 20;
// Farther from the placing frame's centre than any unit can be placed.
inline constexpr float kMaxCoordinate = 1000.0f;

engine::serial::ClassObject& ToObject(engine::serial::Graph& graph, const SavedSettings& settings);
engine::serial::ClassObject& ToObject(engine::serial::Graph& graph, const GameData& data);
engine::serial::ClassObject& ToObject(engine::serial::Graph& graph, const SandboxLevelData& level);

// Each throws SaveFileError naming what is wrong.
SavedSettings SettingsFrom(const engine::serial::ClassObject& object);
GameData GameDataFrom(const engine::serial::ClassObject& object);
SandboxLevelData LevelFrom(const engine::serial::ClassObject& object);
// Every value as the file holds it, out of range or not, for a caller that checks the level
// whole (LevelProblem) and refuses it rather than play a part of it.
SandboxLevelData LevelAsStored(const engine::serial::ClassObject& object);

std::vector<std::uint8_t> Encode(const SavedSettings& settings);
std::vector<std::uint8_t> Encode(const GameData& data);
std::vector<std::uint8_t> Encode(const SandboxLevelData& level);

// Reads a stream; throws SaveFileError when it is broken or its root is another record.
engine::serial::Graph ReadStream(std::span<const std::uint8_t> bytes);
SavedSettings DecodeSettings(std::span<const std::uint8_t> bytes);
GameData DecodeGameData(std::span<const std::uint8_t> bytes);
SandboxLevelData DecodeLevel(std::span<const std::uint8_t> bytes);
SandboxLevelData DecodeLevelAsStored(std::span<const std::uint8_t> bytes);

// The bytes of a file, at most kMaxFileSize of them; throws SaveFileError.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace SaveFormat
}  // namespace zarnoth
