/*
 * Brings the database and the stored files in line with the content folders and fills the store's
 * catalogue from the seed file. `Seed` runs a `Seeder` within one transaction. Bundles are taken
 * in first, because places are accepted or dropped according to which bundles are there;
 * organisations follow, with their sample media and seminar codes. Files replaced on the way are
 * collected in `superseded` and removed only after the rows have been rewritten.
 */
#include "services/seed/Seed.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Files.h"
#include "services/api/Call.h"

namespace services {
namespace {

namespace fs = std::filesystem;
using engine::Log;

constexpr std::string_view seedFile = "server/seed.data.jsonc";
constexpr std::string_view bundleFolder = "bundles/Android";
constexpr int onlinePlatformLoadMode = 4;

// Optional entries of the seed are read through this and `ListIn`, which treat null as absent; a
// value of the wrong kind is not replaced by the fallback.
std::string TextOr(const Json& value, std::string fallback = "") {
    return value.IsNull() ? fallback : value.AsString();
}

Json::Array ListIn(const Json& value) {
    return value.IsNull() ? Json::Array() : value.AsArray();
}

class Seeder {
public:
    // `store` and `database` mean the parameters here. The members of those names are declared
    // after `files` and are not yet initialised when it is built.
    Seeder(Store& store, Database& database) : files(store.files, database), store(store), database(database) {}

    // Public because `Seed` settles these changes after the transaction, when `Run` has long
    // returned.
    FileStore::Changes files;

    void Run() {
        const auto text = ReadContent(seedFile);
        if (!text) throw engine::Error("The content folder holds no {}", seedFile);
        const Json seed = Json::Parse(*text, std::string(seedFile), engine::JsonSyntax::WithComments);

        // Must precede the organisations: `HasBundle` would otherwise find no names and drop
        // nearly every place.
        UpdateBundles();
        Catalogue& catalogue = store.catalogue;
        for (const Json& entry : seed.At("organisations").AsArray()) {
            // The reference holds only until the next `emplace_back`, which may move the vector's
            // elements, so it must not be kept beyond this round.
            const Organisation& organisation = catalogue.organisations.emplace_back(ReadOrganisation(entry));
            for (const Json& medium : ListIn(entry["media"])) UpdateSample(organisation, medium);
            for (const Place& seminar : organisation.seminars) OfferSeminar(organisation, seminar);
        }
        // `Catalogue::Home` takes the front of this list without a test.
        if (catalogue.organisations.empty()) seed.Fail("there must be an organisation");
        catalogue.customBundle = TextOr(seed["customBundle"]);
        for (const Json& session : ListIn(seed["openSessions"])) catalogue.openSessions.push_back(session.AsString());
        catalogue.version = seed.At("version");
        // A version from the settings overrides the seed's `app_version`; the other members stay.
        if (!store.settings.latestVersion.empty()) catalogue.version.Set("app_version", store.settings.latestVersion);
        catalogue.clientSettings = seed["clients"].IsNull() ? Json::Members() : seed["clients"].AsObject();
        if (const Json* campus = catalogue.clientSettings.Find("campusAssetBundleIdentifier"))
            catalogue.clientSettings.Set("hasMainCampus", HasBundle(campus->AsString()));
    }

private:
    // The first folder that has the file wins, so earlier folders override later ones. A bundle
    // and its manifest are looked up separately and may come from different folders.
    std::optional<std::string> ReadContent(const fs::path& relative) const {
        for (const fs::path& folder : store.settings.contentFolders)
            if (auto bytes = engine::ReadFile(folder / relative)) return bytes;
        return std::nullopt;
    }

    /// The address of a stored copy of `bytes`, which is `current` if that has not changed.
    std::string Refreshed(const std::string& current, const std::optional<std::string>& bytes) {
        if (bytes && !current.empty() && store.files.Holds(current, *bytes)) return current;
        // Only queued, as the row still points at the old file until the caller has written it.
        // For a new row `current` is empty, and that is queued as well.
        superseded.push_back(current);
        // No bytes give an empty address, which the statements for thumbnails and previews store
        // as NULL.
        return bytes ? files.Add(*bytes, MimeTypeOf(*bytes)) : "";
    }

    void RemoveSuperseded() {
        // The exchange empties the list, so a later call does not remove the same files again.
        // Call this only after the rows have been updated.
        for (const std::string& address : std::exchange(superseded, {})) files.Remove(address);
    }

    void UpdateBundles() {
        std::set<std::string> names;
        std::error_code noBundles;
        // With the error code, a content folder without bundles gives an empty loop instead of an
        // exception. The set merges names found in several folders: "hall.manifest" in two of them
        // gives one "hall".
        for (const fs::path& folder : store.settings.contentFolders)
            for (const auto& entry : fs::directory_iterator(folder / bundleFolder, noBundles))
                if (entry.path().extension() == ".manifest") names.insert(entry.path().stem());
        for (const std::string& name : names) UpdateBundle(name);

        // Rows that were not confirmed in this run go, with their files. That includes a bundle
        // that is still on disk but no longer matches its manifest, since `UpdateBundle` returns
        // before recording its name.
        for (const Row& bundle : database.All("SELECT name, file, thumbnail FROM bundles")) {
            if (bundles.contains(bundle.Text("name"))) continue;
            database.Run("DELETE FROM bundles WHERE name = ?1", {bundle.Text("name")});
            superseded.insert(superseded.end(), {bundle.Text("file"), bundle.Text("thumbnail")});
        }
        RemoveSuperseded();
    }

    /// The server keeps its own copy, so that a build beside a running server cannot part a bundle from its hash.
    void UpdateBundle(const std::string& name) {
        const auto bytes = ReadContent(fs::path(bundleFolder) / name);
        const auto manifest = ReadContent(fs::path(bundleFolder) / (name + ".manifest"));
        const std::string hash = bytes ? engine::Hash128::Of(*bytes).ToString() : "";
        // The missing bytes must be tested too: their hash is the empty text, which any manifest
        // contains.
        if (!bytes || !manifest || !engine::Contains(*manifest, hash))
            return Log::Warning("The bundle {} does not match its manifest and is left out", name);

        const auto stored = database.First("SELECT file, thumbnail FROM bundles WHERE name = ?1", {name});
        const std::string file = Refreshed(stored ? stored->Text("file") : "", bytes);
        const std::string thumbnail =
            Refreshed(stored ? stored->Text("thumbnail") : "", ReadContent(fs::path("thumbnails") / (name + ".png")));
        database.Run(
            "INSERT INTO bundles (name, hash, manifest, file, thumbnail) VALUES (?1, ?2, ?3, ?4, nullif(?5, '')) "
            "ON CONFLICT (name) DO UPDATE SET hash = ?2, manifest = ?3, file = ?4, thumbnail = nullif(?5, '')",
            {name, hash, *manifest, file, thumbnail});
        // Reached only by bundles that passed the check, so this set is what `HasBundle` may
        // answer from.
        bundles.insert(name);
    }

    // `insert` reports true only for a new name, so a bundle missing from five places is logged
    // once.
    bool HasBundle(const std::string& name) {
        if (bundles.contains(name)) return true;
        if (reportedMissing.insert(name).second) Log::Warning("There is no bundle {}; it is left out", name);
        return false;
    }

    // Gives nothing for a place whose bundle is missing. Without a `loadMode` it is 4 and the
    // bundle must be there; with 1 or 5 the place is kept unseen, and `HasBundle` is not even
    // asked, so nothing is logged.
    std::optional<Place> ReadPlace(const Json& entry) {
        Place place{TextOr(entry["name"]), TextOr(entry["description"]), entry.At("bundle").AsString()};
        place.loadMode = entry["loadMode"].IsNull() ? onlinePlatformLoadMode : int(entry["loadMode"].AsInteger());
        place.singleUserOnly = !entry["singleUserOnly"].IsNull() && entry["singleUserOnly"].AsBool();
        const bool shippedWithClient = place.loadMode == 1 || place.loadMode == 5;
        return shippedWithClient || HasBundle(place.bundle) ? std::optional(place) : std::nullopt;
    }

    std::vector<Place> ReadPlaces(const Json& list) {
        std::vector<Place> places;
        for (const Json& entry : ListIn(list))
            if (auto place = ReadPlace(entry)) places.push_back(std::move(*place));
        return places;
    }

    // A start room that is absent or dropped becomes an empty `Place`, whose empty bundle tells
    // clients to keep their own.
    Organisation ReadOrganisation(const Json& entry) {
        return {.identifier = entry.At("identifier").AsString(),
                .name = entry.At("name").AsString(),
                .startRoom = entry["startRoom"].IsNull() ? Place() : ReadPlace(entry["startRoom"]).value_or(Place()),
                .rooms = ReadPlaces(entry["rooms"]),
                .spaces = ReadPlaces(entry["spaces"]),
                .templates = ReadPlaces(entry["templates"]),
                .seminars = ReadPlaces(entry["seminars"])};
    }

    /// A sample keeps its identifier for good, because snapshots refer to it.
    void UpdateSample(const Organisation& organisation, const Json& entry) {
        const std::string& sample = entry.At("file").AsString();
        const auto bytes = ReadContent(sample);
        // Unlike a bundle, a sample whose file has gone keeps the row and the copy stored earlier.
        if (!bytes) return Log::Warning("There is no sample medium {}; it is left out", sample);

        const auto stored = database.First("SELECT file, preview FROM media WHERE organisation = ?1 AND sample = ?2",
                                           {organisation.identifier, sample});
        const std::string file = Refreshed(stored ? stored->Text("file") : "", bytes);
        const std::string preview =
            Refreshed(stored ? stored->Text("preview") : "",
                      entry["preview"].IsNull() ? std::nullopt : ReadContent(entry["preview"].AsString()));
        // The new random identifier and the time count only for a first insertion. On a conflict
        // just the name, description, file and preview change, so the identifier stays.
        database.Run(
            "INSERT INTO media VALUES (?1, ?2, NULL, ?3, ?4, ?5, 1, ?6, nullif(?7, ''), ?8) "
            "ON CONFLICT (organisation, sample) DO UPDATE SET name = ?4, description = ?5, file = ?6, "
            "preview = nullif(?7, '')",
            {RandomHex(store.settings.random, 32), organisation.identifier, sample, entry.At("name").AsString(),
             TextOr(entry["description"]), file, preview, store.Now()});
        RemoveSuperseded();
    }

    // A seminar keeps its code across starts: the insertion is ignored when its row exists, and
    // the freshly drawn code is discarded. The code is therefore read back before it is announced,
    // which happens at every start.
    void OfferSeminar(const Organisation& organisation, const Place& seminar) {
        const RandomSource& random = store.settings.random;
        database.Run(
            "INSERT OR IGNORE INTO seminars VALUES (?1, ?2, ?3, ?4)",
            {organisation.identifier, seminar.name, RandomCode(random, 8), "seminar-" + RandomHex(random, 24)});
        const auto row = database.First("SELECT code FROM seminars WHERE organisation = ?1 AND name = ?2",
                                        {organisation.identifier, seminar.name});
        store.settings.announce(
            fmt::format("Seminar code for \"{}\" ({}): {}", seminar.name, organisation.name, row.value().Text("code")));
    }

    Store& store;
    Database& database;
    // `bundles` holds the names accepted in this run, `reportedMissing` those already warned
    // about.
    std::set<std::string> bundles, reportedMissing;
    std::vector<std::string> superseded;  ///< Files to remove once no row points at them.
};

}  // namespace

// The order matters: rows are committed and made durable before the file changes are settled, so
// files are not settled for rows that could still be lost. If `Run` throws, neither the commit nor
// the settling is reached.
void Seed(Store& store) {
    const DatabasePool::Lease database = store.databases.Take();
    Transaction transaction(*database);
    Seeder seeder(store, *database);
    seeder.Run();
    transaction.Commit();
    database->MakeDurable();
    seeder.files.Settle(true);
}

}  // namespace services
