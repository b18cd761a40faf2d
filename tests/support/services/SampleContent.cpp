/*
 * Fills a temporary folder with the seed data, pictures and bundles that a server can start from.
 * The constructor writes everything once, and `PutBundle` can replace a bundle later.
 */
#include "support/services/SampleContent.h"

#include <fmt/format.h>

#include "engine/core/storage/Files.h"
#include "engine/core/storage/Hash.h"

namespace engine {

SampleContent::SampleContent() {
    // Two entries have no file in this folder: the bundle "unbuilt" and the medium "lost.png". A
    // server that is seeded from here therefore meets missing content too.
    WriteFile(Path() / "server/seed.data.jsonc", R"({
        "version": {"app_version": "1.2.3"},
        "clients": {"campusAssetBundleIdentifier": "hall", "showWorkspacesForGuests": true},
        "customBundle": "stage",
        "organisations": [
            {"identifier": "home", "name": "Home",
             "rooms": [{"name": "Hall", "bundle": "hall"}, {"name": "Unbuilt", "bundle": "unbuilt"}],
             "templates": [{"name": "Stage", "bundle": "stage"}],
             "seminars": [{"name": "Induction", "bundle": "hall"}],
             "media": [{"name": "Poster", "file": "poster.png"}, {"name": "Lost", "file": "lost.png"}]},
            {"identifier": "away", "name": "Away", "templates": [{"name": "Stage", "bundle": "stage"}]}
        ]})");
    WriteFile(Path() / "poster.png", pngBytes);
    WriteFile(Path() / "thumbnails/hall.png", pngBytes);
    PutBundle("hall", "the hall");
    PutBundle("stage", "the stage");
}

void SampleContent::PutBundle(const std::string& name, std::string_view bytes) const {
    WriteFile(Path() / "bundles/Android" / name, bytes);
    // The hash stands on the sixth line and is computed from the bytes, so a bundle that is
    // replaced by other bytes also gets another hash in its manifest.
    WriteFile(Path() / "bundles/Android" / (name + ".manifest"),
              fmt::format("1\n2\n3\n4\n5\nHash: {}\n", Hash128::Of(bytes).ToString()));
}

}  // namespace engine
