/*
 * Stores secrets in the desktop's keyring through libsecret, with a settings file as the fallback.
 * `Set` tries the keyring first and puts the secret into the file only if that fails, `Get` asks
 * the file first, and `Delete` clears both. The two orders belong together: changing one alone
 * could bring back an outdated secret.
 */
#include "engine/core/storage/Credentials.h"

#include <libsecret/secret.h>

#include <cstdlib>

#include "engine/core/Context.h"
#include "engine/core/storage/Profile.h"
#include "engine/core/time/Clock.h"

namespace engine {
namespace {

// Every lookup, store and clear must name these same attributes and end its list with a null.
// Entries stored under other names would no longer be found.
const SecretSchema schema = {"org.orvane.Credential",
                             SECRET_SCHEMA_NONE,
                             {{"profile", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

}  // namespace

// The configuration path tells profiles apart within the one keyring, so a profile that moves no
// longer finds its entries there.
Credentials::Credentials()
    : profile(Service<Profile>().config.string()),
      useKeyring(!Service<Clock>().IsVirtual() && std::getenv("DBUS_SESSION_BUS_ADDRESS")),
      file(Service<Profile>().config / "credentials.json", FileAccess::OwnerOnly) {}

std::optional<std::string> Credentials::Get(const std::string& key) const {
    // The file holds a secret only while the keyring could not take it, so its copy is the newer one.
    if (file.Get(key).IsString()) return file.Get(key).AsString();
    if (!useKeyring) return std::nullopt;
    // libsecret allocates the result, so its own function must free it. With no error requested, a
    // failed lookup looks like a missing secret: both are null.
    const std::unique_ptr<char, decltype(&secret_password_free)> secret(
        secret_password_lookup_sync(&schema, nullptr, nullptr, "profile", profile.c_str(), "key", key.c_str(), nullptr),
        secret_password_free);
    return secret ? std::optional<std::string>(secret.get()) : std::nullopt;
}

void Credentials::Set(const std::string& key, const std::string& secret) {
    const bool inKeyring = useKeyring && secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, key.c_str(),
                                                                    secret.c_str(), nullptr, nullptr, "profile",
                                                                    profile.c_str(), "key", key.c_str(), nullptr);
    // Null removes the key, so a copy left by an earlier failed store cannot hide the newer one in
    // the keyring.
    file.Set(key, inKeyring ? Json() : Json(secret));
    file.Save();
}

void Credentials::Delete(const std::string& key) {
    if (useKeyring) {
        secret_password_clear_sync(&schema, nullptr, nullptr, "profile", profile.c_str(), "key", key.c_str(), nullptr);
    }
    file.Set(key, nullptr);
    file.Save();
}

}  // namespace engine
