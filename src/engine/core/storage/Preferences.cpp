/*
 * Gives static, typed access to the settings in the profile's "preferences.json". The calls go to
 * the one `Preferences` service, whose `SettingsFile` holds the values in memory; setters change
 * only that memory, and `Save` writes it out. Integers and strings are stored as plain JSON values
 * and floats as a small object, so a getter can tell its own kind from the others and use the
 * fallback.
 */
#include "engine/core/storage/Preferences.h"

#include "engine/core/Context.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Profile.h"

namespace engine {

Preferences::Preferences() : file(Service<Profile>().config / "preferences.json", FileAccess::Ordinary) {}

bool Preferences::Has(std::string_view key) {
    // A stored null would count as absent.
    return !Service<Preferences>().file.Get(key).IsNull();
}

int Preferences::GetInt(std::string_view key, int fallback) {
    const Json& value = Service<Preferences>().file.Get(key);
    return value.IsInteger() ? static_cast<int>(value.AsInteger()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    // A float is stored as an object, such as {"float": "0.5"}. Text that does not parse as a
    // number gives the fallback too.
    const Json& text = Service<Preferences>().file.Get(key)["float"];
    return text.IsString() ? ParseTypedNumber(text.AsString()).value_or(fallback) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string fallback) {
    const Json& value = Service<Preferences>().file.Get(key);
    return value.IsString() ? value.AsString() : fallback;
}

void Preferences::SetInt(std::string_view key, int value) {
    Service<Preferences>().file.Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // As text, because JSON has no infinities and a muted volume is minus infinity.
    Service<Preferences>().file.Set(key, Json::Members{{"float", fmt::to_string(value)}});
}

void Preferences::SetString(std::string_view key, std::string value) {
    Service<Preferences>().file.Set(key, std::move(value));
}

void Preferences::Delete(std::string_view key) {
    // Null removes the key, so `Has` turns false and the getters return their fallbacks.
    Service<Preferences>().file.Set(key, nullptr);
}

void Preferences::DeleteAll() {
    Service<Preferences>().file.Clear();
}

void Preferences::Save() {
    // Looks the service up instead of demanding it, so without one there is nothing to save and
    // the call does nothing.
    if (auto* preferences = FindService<Preferences>()) preferences->file.Save();
}

}  // namespace engine
