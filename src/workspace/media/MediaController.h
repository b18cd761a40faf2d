#pragma once

#include <filesystem>

#include "common/Singleton.h"
#include "engine/net/NetworkRunner.h"
#include "engine/render/Renderer.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "workspace/objects/WorkspaceObject.h"

namespace Orvane {
class FileOpenPanel;
class ModifiableObject;
class ThumbnailCreator;
}  // namespace Orvane

namespace Quendral::Orvane {

class StickyNote;

/// Turns records into workspace objects, loads their media, deletes them, and uploads files to the library.
class MediaController : public Singleton<MediaController> {
public:
    using MediaType = ::Orvane::MediaType;

    static void Describe(Type<MediaController>& type);

    /// An upload, its thumbnail or an edit has changed what the media library lists.
    static inline const Static<Event<>> OnMediaChanged;

    // Objects

    /// Spawns the object, or without a session makes a local one. Empty, with an error line, if it has no template.
    Ref<SceneObject> CreateWorkspaceObject(const WorkspaceObjectProperties& props, bool isRestoredFromSave);
    /// Null if there is none.
    Shared<Template> GetPrefab(const WorkspaceObjectProperties& props);
    Shared<Template> GetMediumPrefab(MediaType mediumType) const;
    /// A built-in object by its name, which is never used as a path. Null if there is none.
    Shared<Template> GetPrefabFromResourcePath(const std::string& name);
    /// The names of the templates in a folder such as "MediaCenter/Other", sorted.
    static std::vector<std::string> BuiltInNames(std::string_view folder);
    static void InitializeWorkspaceObjectFromProperties(NetworkObject& networkObject,
                                                        const WorkspaceObjectProperties& props,
                                                        bool isRestoredFromSave);
    static void RestoreNote(StickyNote& note, const StickyNoteProperties& noteProperties);
    /// Takes the state authority first.
    Task<> DestroyModifiableObject(Ref<ModifiableObject> modifiableObject);

    // Loading. A failure is logged and leaves the object as it is.

    void LoadMediaContentForWorkspaceObject(WorkspaceObject& workspaceObject, Delegate<void()> onSuccess);
    Task<> LoadGLTF(Ref<SceneObject> rootObject, std::string url, Delegate<void()> onSuccess);
    static Task<bool> LoadImage(Ref<SceneObject> rootObject, std::string url, Delegate<void()> onSuccess);
    static Task<Shared<Texture>> GetRemoteTexture(std::string url);

    // Geometry

    /// Scales the object so that the diagonal of its bounds is 1 / `mediaLimitDivisor` metres.
    void LimitMediaObjectSize(SceneObject& sceneObject) const;
    /// In world space. Without a mesh, a point at the object.
    static Bounds CalculateLocalBounds(const SceneObject& sceneObject);
    static std::vector<Ref<MeshRenderer>> GetRenderers(const SceneObject& sceneObject);
    /// The mean of all vertices.
    static Vec3 CalculateCombinedMeshCenterWorld(const SceneObject& sceneObject);
    static ui::Sprite CreateThumbnailSpriteFromTexture(const Shared<Texture>& texture);

    static MediaType ParseMimeToEnum(std::string_view mime);
    /// `extension` includes the dot.
    static bool IsImageMedia(std::string_view extension);

    // Uploading

    Task<> OnButtonUpload();
    /// None if the user cancels.
    Task<std::vector<std::filesystem::path>> GetFilePaths();
    void UploadFile(std::filesystem::path filePath) { StartRoutine(UploadFileRoutine(std::move(filePath))); }
    /// Uploads the part of the text before its first blank.
    void OnFileUpload(const std::string& url);
    Routine UploadFileRoutine(std::filesystem::path path);
    Routine UploadThumbnailRoutine(std::string identifier);
    void ChangeAccessLevel(const std::string& identifier, bool isPublic);
    /// Files can be picked only on the desktop.
    void OnSwitchToVR();
    void OnSwitchToDesktop();
    void ShowLoadMessage(const std::string& headline, const std::string& assetName, const std::string& message);
    void HideLoadMessage();
    /// In the loading popup, for `seconds`.
    void ShowTimedMessage(std::string headline, std::string assetName, std::string message, float seconds) {
        StartRoutine(TimedMessage(std::move(headline), std::move(assetName), std::move(message), seconds));
    }

    Shared<Template> mediumPrefab, imagePrefab;
    float mediaLimitDivisor = 0.4f;  ///< A fresh model's diagonal becomes one over this, in metres.
    Ref<ui::Button> uploadButton;
    Ref<FileOpenPanel> filePanel;
    Ref<SceneObject> loadingPopup;
    Ref<ui::Text> loadingHeadlineText, loadingAssetText, loadingMessageText;
    std::uint32_t maxFileSizeInMB = 5;  ///< MiB.

private:
    void OnCreate() override;
    void OnStart() override;

    /// Empty unless a session is running.
    Ref<NetworkRunner> RunningSession();
    Routine LoadMedium(Ref<WorkspaceObject> workspaceObject, Delegate<void()> onSuccess);
    void WireUploadButton();
    /// The file's bytes, or none with a message if it is missing, empty or too large.
    std::optional<std::string> ReadUpload(const std::filesystem::path& path);
    Routine TimedMessage(std::string headline, std::string assetName, std::string message, float seconds);

    Ref<NetworkRunner> runner;
    Ref<ThumbnailCreator> thumbnailCreator;
    std::map<std::string, std::string> builtInPaths;  ///< By name.
    bool isSelecting = false;
};

}  // namespace Quendral::Orvane
