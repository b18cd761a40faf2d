#pragma once

#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/storage/SettingsFile.h"

namespace engine {

/// The current engine's persisted settings. Keys are case-sensitive; a key that holds another kind of value reads as
/// the fallback. Changes are written by `Save`, and otherwise at the end of the frame.
class Preferences {
public:
    Preferences();

    static bool Has(std::string_view key);
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string value);
    static void Delete(std::string_view key);
    static void DeleteAll();
    /// A failure is logged, and the values stay in memory.
    static void Save();

private:
    SettingsFile file;
};

}  // namespace engine
