#pragma once

#include <map>

#include "common/Singleton.h"
#include "rooms/Collaborators.h"
#include "shell/Collaborators.h"
#include "workspace/objects/WorkspaceObject.h"

namespace Orvane {

/// Keeps the open workspace's objects on the back end: restores them, notices changes and saves them.
///
/// The stored snapshot is only ever replaced by a room that was restored from it, and a state counts as saved only
/// once the back end has said so.
class WorkspaceController : public Singleton<WorkspaceController>,
                            public IWorkspaceController,
                            public IWorkspaceObjects {
public:
    using WorkspaceContainer = ::Orvane::WorkspaceContainer;
    using Records = std::map<std::uint32_t, WorkspaceObjectProperties>;

    static void Describe(Type<WorkspaceController>& type);

    static inline const Static<Event<>> OnWorkspacesListUpdated;

    /// Not 0, and not in use in this room.
    static std::uint32_t GetNewUniqueId();
    void RegisterWorkspaceObject(WorkspaceObject& workspaceObject);
    void UnregisterWorkspaceObject(WorkspaceObject& workspaceObject);

    /// The session may have told of stored records without a template before this, which are then fetched.
    void SetWorkspaceIdentifier(std::string identifier) override;
    std::string WorkspaceIdentifier() const override { return workspaceIdentifier; }
    /// Through the media controller, as a new object of this room or one restored from the snapshot.
    void CreateWorkspaceObject(const WorkspaceObjectProperties& properties, bool isRestoredFromSave) override;
    /// Restores the snapshot, unless another peer has done so or taken the task over by the time it arrives.
    void LoadOnline() override;
    bool IsLoading() const { return isLoading; }
    /// Objects that are in the room already stay.
    void RestoreContainer(const WorkspaceContainer& container);
    /// False if it has no template.
    bool RestoreObject(const WorkspaceObjectProperties& record);
    /// For a peer that did not restore: fetches the stored records that have no template, so that its saves keep them.
    void FetchUnrestoredRecords();

    /// Refused until the room was restored. A save asked for during another one is sent after it.
    void Save() override;
    bool IsSaving() const override { return isSaving; }
    /// What the last check found. Starts a throttled one, whose answer the next call sees.
    bool WorkspaceIsDirty() override;
    /// Throttled, it compares one object in each frame.
    Routine DirtyCheckRoutine(bool throttle) override;
    Routine KeepArrivalClear();

    /// What a saver tells the others of the records it stores, in pieces that each fit a remote call.
    static std::vector<std::string> DescribeStored(const Records& records);
    /// Another peer has begun a save, and `stored` is one piece of what it stores. Notes, of the records it names,
    /// those this peer sees as they are stored; the others, and any it does not name, stay unsaved here.
    void NoteSaveStarted(PlayerId saver, std::uint32_t saveId, std::string_view stored);
    /// Takes what was noted for that save as the saved state. Does nothing for a save whose start was not seen.
    void MarkClean(std::uint32_t saveId);
    /// A peer has left, and with it what only that peer knew to be unsaved.
    void OnPeerLeft();

    void LogMessageCallback(const std::string& message) const;
    /// For developers: logs the snapshot, and sends nothing.
    void DumpSnapshot();

    std::string workspaceIdentifier;  ///< Empty outside workspaces.
    std::map<std::uint32_t, Ref<WorkspaceObject>> workspaceObjectsById;
    std::optional<Records> propertiesById;  ///< The saved state. None counts as dirty.
    bool isDirty = false;

private:
    struct Attempt {
        std::uint32_t id = 0;
        Records records;
    };

    void RefreshObjects();
    Records CurrentRecords();
    WorkspaceContainer ContainerOf(const Records& records) const;
    bool HasChanged(std::uint32_t id, const WorkspaceObject& object) const;
    void Adopt(Records records);

    void OnSnapshot(const WorkspaceContainer& container);
    void OnLoadFailed(const std::string& error);
    void Post(std::string identifier, Attempt attempt);
    void OnSaved(const std::string& message);
    void OnSaveFailed(const std::string& error);
    void PostNext();

    bool isLoading = false, isSaving = false;
    /// The saved state is what this peer itself fetched or sent, and not its view of what others did.
    bool knowsStoredState = false;
    /// Stored records that could not be made into objects. Every save writes them back.
    std::optional<std::vector<WorkspaceObjectProperties>> unrestoredRecords;
    Attempt posted;
    std::optional<std::pair<std::string, Attempt>> queued;
    std::map<PlayerId, Attempt> noted;
    RoutineHandle dirtyCheck;
    std::string toldOfFailure;  ///< The reason of the last failed save that the user was shown; empty once one passes.
};

}  // namespace Orvane
