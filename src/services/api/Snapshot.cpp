/*
 * Parses a snapshot, builds the clients' container only to see whether that throws, and returns
 * the parsed JSON's dump.
 */
#include "services/api/Snapshot.h"

#include "engine/core/records/WorkspaceSnapshot.h"

namespace services {

std::string CheckedSnapshot(std::string_view text) {
    const engine::Json snapshot = engine::Json::Parse(text, "snapshot_data");
    Orvane::WorkspaceContainer::FromJson(snapshot);
    return snapshot.Dump();
}

}  // namespace services
