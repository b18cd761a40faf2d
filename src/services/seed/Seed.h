#pragma once

namespace services {

struct Store;

/// Fills the catalogue from `server/seed.data.jsonc` and brings bundles, sample media and seminars up to date with
/// the content folders. Whatever the seed names but the content lacks is left out with a warning.
void Seed(Store& store);

}  // namespace services
