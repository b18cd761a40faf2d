/*
 * Restores a room's objects from the snapshot on the back end, saves them there and tells whether
 * they have changed since. It works with three tables: the live objects by id, the records taken
 * as stored (the baseline), and stored records that could not be placed here. A save posts a copy
 * of the live records together with the unplaced ones, and on success that copy becomes the
 * baseline for the dirty check. Other peers prepare a baseline of their own from the saver's
 * announcement and adopt it through `MarkClean`. Saving is refused until the room has been
 * restored.
 */
#include "workspace/persistence/WorkspaceController.h"

#include <sstream>

#include "backend/OrvanePlatformClient.h"
#include "engine/core/math/Random.h"
#include "engine/net/NetworkRunner.h"
#include "engine/scene/Search.h"
#include "rooms/InfoPopup.h"
#include "rooms/rigs/PlayerSpawner.h"
#include "workspace/media/MediaController.h"
#include "workspace/objects/Collaborators.h"
#include "workspace/persistence/WorkspaceSyncer.h"

namespace Orvane {

using Common::InfoPopup;
using Quendral::Orvane::MediaController;
using Quendral::Orvane::Platform::OrvanePlatformClient;

namespace {

std::string JsonOf(const WorkspaceObjectProperties& record) {
    return JsonRecord::Write(record).Dump();
}

/// How a saver describes one stored record to the others. Poses reach other peers rounded, so they travel as whole
/// millimetres (and thousandths of a rotation) and are compared within a little more than that rounding; the rest of
/// the record is compared by a digest.
struct StoredSummary {
    std::uint32_t id = 0;  ///< The key of the table of objects, which need not be the record's own.
    std::uint32_t digest = 0;
    std::array<std::int32_t, 10> pose{};  ///< Position, scale, rotation.
};

constexpr std::string_view notSaved = "Der Arbeitsbereich wurde nicht gespeichert: {}";
constexpr float notSavedSeconds = 8;

constexpr std::size_t recordsPerPiece = 100;  // at most 118 characters each, well inside a remote call
// Counted in the rounded units: a stored x of 1200 matches 1198 to 1202 here, while 1203 counts as
// moved.
constexpr std::int32_t poseTolerance = 2;

// Works on a copy, so the fields can be cleared freely. The pose is left out because
// `SameAsStored` compares it with a tolerance, which a hash cannot give; the other cleared fields
// do not count as a difference between peers. The rest is hashed as JSON text with 32-bit FNV-1a,
// so peers must write equal records as equal text. The cast to an unsigned byte gives the same
// hash whether `char` is signed or not.
std::uint32_t DigestOf(WorkspaceObjectProperties record) {
    record.position = {}, record.rotation = {}, record.scale = {};
    record.mediumType = {}, record.defaultColor = {}, record.hasColorProperty = false;
    std::uint32_t hash = 2166136261u;
    for (const char c : JsonOf(record)) hash = (hash ^ std::uint8_t(c)) * 16777619u;
    return hash;
}

// Gives the value in whole units: 1.2346 with a unit of 0.001 becomes 1235. NaN and infinity
// become 0, and the clamp keeps the result within 32 bits, since converting a float beyond that
// range is undefined.
std::int32_t Rounded(float value, float unit) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::round(value / unit), -2e9f, 2e9f));
}

StoredSummary SummaryOf(const WorkspaceObjectProperties& record) {
    const Vec3 p = record.position, s = record.scale;
    const Quat r = record.rotation;
    // The id stays 0 here; `DescribeStored` writes the table's key instead, and `NoteSaveStarted`
    // reads that key back.
    return {0,
            DigestOf(record),
            {Rounded(p.x, 1e-3f), Rounded(p.y, 1e-3f), Rounded(p.z, 1e-3f), Rounded(s.x, 1e-3f), Rounded(s.y, 1e-3f),
             Rounded(s.z, 1e-3f), Rounded(r.x, 1e-3f), Rounded(r.y, 1e-3f), Rounded(r.z, 1e-3f), Rounded(r.w, 1e-3f)}};
}

bool SameAsStored(const StoredSummary& stored, const WorkspaceObjectProperties& seen) {
    const StoredSummary mine = SummaryOf(seen);
    if (mine.digest != stored.digest) return false;
    // The difference is taken in 64 bits: values clamped at opposite ends lie 4,000,000,000 apart,
    // too much for 32.
    for (std::size_t i = 0; i < mine.pose.size(); ++i)
        if (std::abs(std::int64_t(mine.pose[i]) - stored.pose[i]) > poseTolerance) return false;
    return true;
}

/// Stands for a record that is stored, but not as this peer sees it: it equals no object, so the room stays dirty.
WorkspaceObjectProperties Unmatched(std::uint32_t id) {
    return {.name = "\n", .id = id};
}

/// Whether the session lets this peer save: nobody may save over the stored room before it was restored.
bool SessionAllowsSaving(bool restoredHere) {
    const auto syncer = WorkspaceSyncer::Find();
    // A syncer that the session has already taken away on leaving speaks no more.
    return syncer && syncer->IsSpawned() ? syncer->isRestored.Get() : restoredHere;
}

}  // namespace

void WorkspaceController::Describe(Type<WorkspaceController>& type) {
    type.Field("workspaceIdentifier", &WorkspaceController::workspaceIdentifier);
    type.Operation("Save", &WorkspaceController::Save);
    type.Operation("LoadOnline", &WorkspaceController::LoadOnline);
    type.Operation("DumpSnapshot", &WorkspaceController::DumpSnapshot);
}

// Draws until an id is free among the objects registered here. Without a controller there is
// nothing to check against, and the first draw is returned.
std::uint32_t WorkspaceController::GetNewUniqueId() {
    constexpr int end = (1 << 28) - 1;
    const auto controller = Instance();
    while (true) {
        const auto id = static_cast<std::uint32_t>(Service<Random>().Range(1, end));
        if (!controller || !controller->workspaceObjectsById.contains(id)) return id;
    }
}

void WorkspaceController::RegisterWorkspaceObject(WorkspaceObject& workspaceObject) {
    const std::uint32_t id = workspaceObject.workspaceObjectId;
    // The first object under an id keeps it, so registering again, from `OnSpawned` and then from
    // the id's change callback, does no harm.
    if (workspaceObjectsById.contains(id)) return;
    workspaceObjectsById[id] = workspaceObject;
    // An object marked as persisted enters the baseline as it is now. Without that entry the dirty
    // check would find, say, three objects against two records and call the room changed.
    if (!workspaceObject.isPersisted) return;
    if (!propertiesById) propertiesById.emplace();
    const auto& record = (*propertiesById)[id] = workspaceObject.GetProperties();
    Log::Info(this, "--- Registered Object: -----\n{}", JsonOf(record));
}

void WorkspaceController::UnregisterWorkspaceObject(WorkspaceObject& workspaceObject) {
    for (const Ref<IFocusTarget>& target : workspaceObject.GetComponentsInChildren<IFocusTarget>(Inactive::Include))
        target->LeaveFocus();
    // The entry goes only if it is this very object, since another one may hold the same id. The
    // baseline is left alone on purpose: after a deletion the two counts differ, and that is how
    // the dirty check notices it.
    const auto found = workspaceObjectsById.find(workspaceObject.workspaceObjectId);
    if (found != workspaceObjectsById.end() && found->second.Get() == &workspaceObject)
        workspaceObjectsById.erase(found);
}

// Loading

void WorkspaceController::CreateWorkspaceObject(const WorkspaceObjectProperties& properties, bool isRestoredFromSave) {
    const Ref<Quendral::Orvane::MediaController> media = Quendral::Orvane::MediaController::Instance();
    if (!media) {
        Log::Warning("{} cannot be placed: this room has no media controller", properties.name);
        return;
    }
    media->CreateWorkspaceObject(properties, isRestoredFromSave);
}

void WorkspaceController::SetWorkspaceIdentifier(std::string identifier) {
    workspaceIdentifier = std::move(identifier);
    const auto syncer = WorkspaceSyncer::Find();
    // A peer that joins a restored room does not restore it itself, so it has not met the records
    // that could not be placed. It fetches them here, or its own saves would drop them from the
    // stored snapshot.
    if (syncer && syncer->isRestored && syncer->hasUnrestoredRecords && !unrestoredRecords) FetchUnrestoredRecords();
}

void WorkspaceController::LoadOnline() {
    Log::Info(this, "WorkspacesController: Load Snapshot Online");
    const auto client = OrvanePlatformClient::instance();
    if (workspaceIdentifier.empty() || !client) return;
    isLoading = true;
    client->GetWorkspaceSnapshot({this, &WorkspaceController::OnSnapshot}, {this, &WorkspaceController::OnLoadFailed},
                                 workspaceIdentifier);
}

void WorkspaceController::OnSnapshot(const WorkspaceContainer& container) {
    isLoading = false;
    const auto syncer = WorkspaceSyncer::Find();
    // The reply comes later than the request, so the state is checked now: with a syncer, only its
    // state authority restores, and only once. A second restore would compete with objects that
    // are already there. Without a syncer this peer restores by itself.
    if (syncer && (syncer->isRestored || !syncer->HasStateAuthority())) {
        Log::Info(this, "WorkspacesController: the room was restored by another peer");
        return;
    }
    Log::Info(this, "WorkspacesController: Got Snapshot data, restoring objects");
    RestoreContainer(container);
    knowsStoredState = true;
    // `RestoreContainer` has filled `unrestoredRecords` by now, so it can be dereferenced. The
    // flag tells later peers whether they have records to fetch.
    if (syncer) syncer->ReportRestored(!unrestoredRecords->empty());
    StartRoutine(KeepArrivalClear());
}

// Media placed on the arrival point would fill the view of whoever arrived there before it was restored.
Routine WorkspaceController::KeepArrivalClear() {
    co_await Seconds(0.5);  // The restored objects have spawned by then.
    if (const Ref<PlayerSpawner> spawner = FindFirst<PlayerSpawner>()) spawner->KeepClearOfObjects();
}

void WorkspaceController::OnLoadFailed(const std::string& error) {
    isLoading = false;
    LogMessageCallback(error);
    // Only the state authority reports the failure, as restoring is its task.
    if (const auto syncer = WorkspaceSyncer::Find(); syncer && syncer->HasStateAuthority()) syncer->ReportLoadFailure();
}

// Both tables are created even for an empty snapshot: an empty baseline means that nothing is
// stored, whereas a missing one makes the dirty check report a change. The objects are refreshed
// first, so that a record whose id is already in the scene is not placed twice.
void WorkspaceController::RestoreContainer(const WorkspaceContainer& container) {
    RefreshObjects();
    propertiesById.emplace();
    unrestoredRecords.emplace();
    for (const WorkspaceObjectProperties& record : container.data) {
        if (workspaceObjectsById.contains(record.id)) {
            Log::Warning(this, "Object with OrvaneNetworkIdentity {} already exits", record.id);
            continue;
        }
        try {
            // A record that fails, by a false result or by an exception, is kept and written back
            // with the next save. One bad record neither stops the others nor gets lost.
            if (!RestoreObject(record)) unrestoredRecords->push_back(record);
        } catch (const std::exception& error) {
            Log::Error(this, "Restoring object {} failed: {}", record.id, error.what());
            unrestoredRecords->push_back(record);
        }
    }
}

bool WorkspaceController::RestoreObject(const WorkspaceObjectProperties& record) {
    Log::Info(this, "Restore WorkspacesObject ID: {}", record.id);
    if (!propertiesById) propertiesById.emplace();
    const auto media = MediaController::Instance();
    return media && media->CreateWorkspaceObject(record, true);
}

// Places nothing. A record counts as unplaced when the media controller has no prefab for it, and
// without a media controller all of them do.
void WorkspaceController::FetchUnrestoredRecords() {
    const auto client = OrvanePlatformClient::instance();
    if (workspaceIdentifier.empty() || !client) return;
    client->GetWorkspaceSnapshot({this,
                                  [this](const WorkspaceContainer& container) {
                                      const auto media = MediaController::Instance();
                                      unrestoredRecords.emplace();
                                      for (const WorkspaceObjectProperties& record : container.data)
                                          if (!media || !media->GetPrefab(record)) unrestoredRecords->push_back(record);
                                  }},
                                 {this, &WorkspaceController::LogMessageCallback}, workspaceIdentifier);
}

// Saving

void WorkspaceController::Save() {
    Log::Info(this, "WorkspacesController: Save Snapshot Online");
    if (workspaceIdentifier.empty()) {
        Log::Warning(this, "Not in a Workspace");
        return;
    }
    if (!SessionAllowsSaving(knowsStoredState)) {
        Log::Warning(this, "WorkspacesController: the room is not restored yet, so it is not saved");
        return;
    }
    RefreshObjects();
    // The records are copied at the moment of the call, so a queued save stores the room as it was
    // then. Setting the lowest bit keeps the id from being 0: a draw of 6 becomes 7.
    Attempt attempt{Service<Random>().Next() | 1, CurrentRecords()};
    Log::Info(this, "{} objects to serialize found.", attempt.records.size());
    if (isSaving) {
        // One slot is enough, as a newer save replaces a waiting one: if B and C are asked for
        // while A is on its way, A and C are posted. The identifier is queued too, so the records
        // still go to their own room if the controller's identifier changes meanwhile.
        queued.emplace(workspaceIdentifier, std::move(attempt));
        return;
    }
    Post(workspaceIdentifier, std::move(attempt));
}

void WorkspaceController::Post(std::string identifier, Attempt attempt) {
    const auto client = OrvanePlatformClient::instance();
    if (!client) {
        LogMessageCallback("no connection to the back end");
        return;
    }
    // The announcement precedes the request so that peers compare the records with their own
    // objects near the time of the save, not after the reply. It and the JSON text must also be
    // made before `attempt` is moved into `posted`.
    if (const auto syncer = WorkspaceSyncer::Find()) syncer->AnnounceSave(attempt.id, DescribeStored(attempt.records));
    const std::string text = ContainerOf(attempt.records).ToJson().Dump();
    posted = std::move(attempt);
    isSaving = true;
    client->PostWorkspaceSnapshot({this, [this](const auto& reply) { OnSaved(reply.message); }},
                                  {this, &WorkspaceController::OnSaveFailed}, identifier, text);
}

void WorkspaceController::OnSaved(const std::string& message) {
    isSaving = false;
    // After a success the next failure is announced again, even for the same reason as before.
    toldOfFailure.clear();
    LogMessageCallback(message);
    knowsStoredState = true;
    for (const auto& [id, object] : workspaceObjectsById)
        if (object && object->IsSpawned()) object->isPersisted = true;
    // The baseline is what was posted, not what the room holds now, so a change made while the
    // request was on its way is still found by the next check.
    Adopt(posted.records);
    // Must come before `PostNext`, which may put another attempt, with another id, into `posted`.
    if (const auto syncer = WorkspaceSyncer::Find()) syncer->SetSavedAt(posted.id);
    PostNext();
}

void WorkspaceController::OnSaveFailed(const std::string& error) {
    isSaving = false;
    LogMessageCallback(error);
    // From here `WorkspaceIsDirty` answers true without comparing anything, until records are
    // adopted.
    isDirty = true;
    // The user's changes are at stake: say so, once for each reason, rather than at every automatic attempt.
    if (error != toldOfFailure) {
        toldOfFailure = error;
        InfoPopup::Announce(fmt::format(fmt::runtime(InfoPopup::Localized(std::string(notSaved)).Resolve()), error),
                            notSavedSeconds);
    }
    PostNext();
}

void WorkspaceController::PostNext() {
    if (!queued) return;
    auto [identifier, attempt] = std::move(*queued);
    // The slot is emptied before posting, so that the same attempt is not sent again when the next
    // reply arrives.
    queued.reset();
    Post(std::move(identifier), std::move(attempt));
}

// Writes twelve numbers for each record: key, digest and ten pose values. Records are not split
// across pieces, so `NoteSaveStarted` can read each piece by itself. 250 records give pieces of
// 100, 100 and 50; no records give one empty piece, so the list is never empty.
std::vector<std::string> WorkspaceController::DescribeStored(const Records& records) {
    std::vector<std::string> pieces(1);
    std::size_t inPiece = 0;
    for (const auto& [id, record] : records) {
        if (inPiece++ == recordsPerPiece) {
            pieces.emplace_back();
            inPiece = 1;
        }
        const StoredSummary summary = SummaryOf(record);
        fmt::format_to(std::back_inserter(pieces.back()), "{} {} {} ", id, summary.digest,
                       fmt::join(summary.pose, " "));
    }
    return pieces;
}

// Builds the baseline this peer will adopt if the save succeeds. Pieces with the same save id add
// up, in whatever order they come; a different id from the same saver discards what was noted
// before. Nothing in the baseline in use changes yet.
void WorkspaceController::NoteSaveStarted(PlayerId saver, std::uint32_t saveId, std::string_view stored) {
    RefreshObjects();
    const Records current = CurrentRecords();
    Attempt& attempt = noted[saver];
    if (attempt.id != saveId) attempt = {saveId, {}};
    std::istringstream in{std::string(stored)};
    StoredSummary summary;
    while (in >> summary.id >> summary.digest) {
        for (std::int32_t& value : summary.pose) in >> value;
        if (!in) break;
        const auto seen = current.find(summary.id);
        // On a match this peer's own record is kept, because the dirty check later compares with
        // its own view: a stored x of 1200 and 1.201 here keep 1.201. Otherwise, or when the
        // object is missing here, the placeholder makes the room count as changed.
        attempt.records[summary.id] =
            seen != current.end() && SameAsStored(summary, seen->second) ? seen->second : Unmatched(summary.id);
    }
    if (!in.eof()) Log::Warning(this, "A peer's account of its save is damaged");
}

// Adopts the account noted for this save and forgets it. If none was noted under the id, the
// baseline and the dirty flag stay as they are.
void WorkspaceController::MarkClean(std::uint32_t saveId) {
    for (auto it = noted.begin(); it != noted.end(); ++it) {
        if (it->second.id != saveId) continue;
        Adopt(std::move(it->second.records));
        noted.erase(it);
        return;
    }
}

// Drops the accounts of savers who are no longer in the session. Without a runner the players
// cannot be listed, so everything is kept.
void WorkspaceController::OnPeerLeft() {
    const auto syncer = WorkspaceSyncer::Find();
    const auto runner = syncer ? syncer->Runner() : Ref<NetworkRunner>();
    if (!runner) return;
    const auto present = runner->ActivePlayers();
    std::erase_if(noted, [&](const auto& entry) { return std::ranges::find(present, entry.first) == present.end(); });
}

// The dirty check

bool WorkspaceController::WorkspaceIsDirty() {
    if (workspaceIdentifier.empty()) return false;
    if (isDirty) return true;
    if (!dirtyCheck.IsRunning()) dirtyCheck = StartRoutine(DirtyCheckRoutine(true));
    return false;
}

// With `throttle` it looks at one object per frame, so 200 objects take about 200 frames; without
// it, the comparison runs through without waiting.
Routine WorkspaceController::DirtyCheckRoutine(bool throttle) {
    if (workspaceIdentifier.empty()) {
        isDirty = false;
        co_return;
    }
    RefreshObjects();
    if (throttle) co_await NextFrame();
    // The loop below visits only live objects, so it would miss a deleted one; the count catches
    // that. Two records against one object is a change.
    if (!propertiesById || propertiesById->size() != workspaceObjectsById.size()) {
        Log::Warning(this, "Workspace Is Dirty! (Object Count)");
        isDirty = true;
        co_return;
    }
    // A copy, since objects may register or leave while the routine waits between frames, which
    // would invalidate an iterator into the table itself.
    const auto objects = workspaceObjectsById;
    for (const auto& [id, object] : objects) {
        // The check spans frames, and leaving the room despawns the objects under it.
        if (!object || !object->IsSpawned()) continue;
        if (HasChanged(id, *object)) {
            Log::Warning(object, "Workspace Is Dirty! ({})", object->Owner().Name());
            if (const auto saved = propertiesById->find(id); saved != propertiesById->end())
                Log::Info(this, "--- Saved: -----\n{}", JsonOf(saved->second));
            Log::Info(this, "--- Current: ---\n{}\n------", JsonOf(object->GetProperties()));
            isDirty = true;
            co_return;
        }
        if (throttle) co_await NextFrame();
        // Checked again after the wait because `HasChanged` dereferences the baseline.
        if (!propertiesById) co_return;
    }
    Log::Info(this, "Workspace is clean, no changes found.");
    isDirty = false;
    co_await NextFrame();
}

// Needs a baseline to be present. An object without a record in it counts as changed, which
// catches one object swapped for another while the count stays equal.
bool WorkspaceController::HasChanged(std::uint32_t id, const WorkspaceObject& object) const {
    const auto saved = propertiesById->find(id);
    return saved == propertiesById->end() || !object.GetProperties().Equals(saved->second);
}

void WorkspaceController::Adopt(Records records) {
    propertiesById = std::move(records);
    isDirty = false;
}

// Dead references go first; otherwise one would hold its id and `try_emplace` would not let the
// live object in. An object already listed keeps its place when another has the same id.
void WorkspaceController::RefreshObjects() {
    std::erase_if(workspaceObjectsById, [](const auto& entry) { return !entry.second; });
    for (const Ref<WorkspaceObject>& object : FindAll<WorkspaceObject>()) {
        if (!object->IsSpawned()) continue;
        workspaceObjectsById.try_emplace(object->workspaceObjectId, object);
    }
}

WorkspaceController::Records WorkspaceController::CurrentRecords() {
    Records records;
    for (const auto& [id, object] : workspaceObjectsById)
        if (object && object->IsSpawned()) records[id] = object->GetProperties();
    return records;
}

WorkspaceContainer WorkspaceController::ContainerOf(const Records& records) const {
    WorkspaceContainer container;
    for (const auto& [id, record] : records) container.data.push_back(record);
    if (unrestoredRecords)
        for (const WorkspaceObjectProperties& record : *unrestoredRecords)
            if (!records.contains(record.id)) container.data.push_back(record);
    return container;
}

void WorkspaceController::LogMessageCallback(const std::string& message) const {
    Log::Info(this, "WWWCallback message: {}", message);
}

// Logs the JSON that a save would build now. It posts nothing, leaves the baseline alone and also
// works before the room is restored.
void WorkspaceController::DumpSnapshot() {
    if (workspaceIdentifier.empty()) {
        Log::Warning(this, "Not in a Workspace");
        return;
    }
    RefreshObjects();
    const Records records = CurrentRecords();
    Log::Info(this, "{} objects to serialize found.", records.size());
    Log::Info(this, "==== JSON Snapshot ====\n{}\n=======================", ContainerOf(records).ToJson().Dump(true));
}

}  // namespace Orvane
