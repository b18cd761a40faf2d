/*
 * Keeps a JSON object in memory, read once on construction and written whole by `Save` when
 * something changed. If reading throws an `Error`, the file is renamed out of the way and the
 * object starts empty. If even the rename fails, saving is switched off, so the damaged file stays
 * as it was.
 */
#include "engine/core/storage/SettingsFile.h"

#include "engine/core/Log.h"

namespace engine {

SettingsFile::SettingsFile(std::filesystem::path filePath, FileAccess access)
    : path(std::move(filePath)), access(access) {
    std::error_code ignored;
    // A missing file is the normal first start: the values stay empty and nothing is logged.
    if (!std::filesystem::exists(path, ignored)) return;
    try {
        values = Json::Parse(ReadFile(path).value_or(""), path.string()).AsObject();
    } catch (const Error& error) {
        SetAside(error.what());
    }
}

void SettingsFile::SetAside(std::string_view reason) {
    std::error_code error;
    std::filesystem::path aside = path.string() + ".damaged";
    // Earlier damaged files are kept: the first gets ".damaged", the next ".damaged-2", then
    // ".damaged-3".
    for (int i = 2; std::filesystem::exists(aside, error); ++i) aside = fmt::format("{}.damaged-{}", path.string(), i);
    std::filesystem::rename(path, aside, error);
    writable = !error;
    Log::Warning("{}. {}", reason,
                 writable ? "The file was set aside as " + aside.string() : "Changes will not be saved");
}

void SettingsFile::Set(std::string_view key, Json value) {
    // Setting an equal value, or removing an absent key, does not count as a change and causes no
    // write.
    if (values[key] == value) return;
    changed = true;
    if (value.IsNull()) return values.Erase(key);
    values.Set(key, std::move(value));
}

void SettingsFile::Clear() {
    values = Json::Members();
    changed = true;
}

void SettingsFile::Save() {
    // The flag is cleared before the write, so after a failure the next attempt comes only with
    // another change.
    if (std::exchange(changed, false) && writable)
        Guarded(nullptr, [&] { WriteFile(path, values.Dump(true) + "\n", access); });
}

}  // namespace engine
