/*
 * Maps a record to a template, puts the object into the scene and later fills it with its
 * downloaded medium. `CreateWorkspaceObject` gets the template from `GetPrefab` and either spawns
 * it in the running session, where the record is written into it before the spawn completes, or
 * instantiates it locally. Loading is a separate step: `LoadMedium` asks the platform client for
 * an address and hands it to `LoadImage` or `LoadGLTF`, which download, decode on a worker and
 * then attach the result. Built-in objects depend on `builtInPaths`, which `OnCreate` fills, so
 * they cannot be found before it has run. The geometry helpers measure in world space and serve to
 * fit fresh models to a common size.
 */
#include "workspace/media/MediaController.h"

#include "backend/OrvanePlatformClient.h"
#include "engine/anim/gltf/Gltf.h"
#include "engine/anim/model/Model.h"
#include "engine/http/WebRequest.h"
#include "engine/render/image/Image.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Library.h"
#include "interaction/grab/BaseGrabbable.h"
#include "sync/SharedAuthorityExtensions.h"
#include "workspace/editmode/ModifiableObject.h"
#include "workspace/media/FileOpenPanel.h"
#include "workspace/media/ThumbnailCreator.h"
#include "workspace/notes/StickyNote.h"
#include "workspace/objects/Collaborators.h"
#include "workspace/persistence/WorkspaceController.h"

namespace Quendral::Orvane {

using ::Orvane::WorkspaceController;
using Platform::OrvanePlatformClient;
using Kind = ::Orvane::WorkspaceObjectType;

namespace {

// The order counts: if two folders hold a template of the same name, the one in the earlier folder
// wins, because `OnCreate` adds names with `try_emplace`.
constexpr std::string_view builtInFolders[] = {"workspace/MediaCenter/Primitives",
                                               "workspace/MediaCenter/InteractiveMedia", "workspace/MediaCenter/Other"};

std::string TemplateFor(Kind kind) {
    switch (kind) {
    case Kind::DrawLine2D: return "workspace/drawing/2D Draw";
    case Kind::DrawLine3D: return "workspace/drawing/3D Draw";
    case Kind::StickyNote: return "workspace/MediaCenter/InteractiveMedia/StickyNote";
    default: return {};
    }
}

std::string Lowered(std::string text) {
    // As `std::tolower` takes only values of `unsigned char` or EOF, a plain negative `char` must
    // not reach it.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void MediaController::Describe(Type<MediaController>& type) {
    type.Field("mediumPrefab", &MediaController::mediumPrefab);
    type.Field("imagePrefab", &MediaController::imagePrefab);
    type.Field("mediaLimitDivisor", &MediaController::mediaLimitDivisor);
    type.Field("uploadButton", &MediaController::uploadButton);
    type.Field("filePanel", &MediaController::filePanel);
    type.Field("loadingPopup", &MediaController::loadingPopup);
    type.Field("loadingHeadlineText", &MediaController::loadingHeadlineText);
    type.Field("loadingAssetText", &MediaController::loadingAssetText);
    type.Field("loadingMessageText", &MediaController::loadingMessageText);
    type.Field("maxFileSizeInMB", &MediaController::maxFileSizeInMB);
    type.Operation("OnButtonUpload", &MediaController::OnButtonUpload);
    type.Operation("OnFileUpload", &MediaController::OnFileUpload);
    type.Operation("OnSwitchToVR", &MediaController::OnSwitchToVR);
    type.Operation("OnSwitchToDesktop", &MediaController::OnSwitchToDesktop);
}

void MediaController::OnCreate() {
    Singleton::OnCreate();
    // A surplus controller stops here, so it neither fills the map nor subscribes to the upload
    // button, where one click would otherwise start two selections.
    if (!IsInstance()) return;
    // A template "Cube" in the first folder is stored as "Cube" with the path
    // "workspace/MediaCenter/Primitives/Cube".
    for (std::string_view folder : builtInFolders)
        for (const std::string& name : BuiltInNames(folder))
            builtInPaths.try_emplace(name, fmt::format("{}/{}", folder, name));
    WireUploadButton();
}

void MediaController::OnStart() {
    runner = FindFirst<NetworkRunner>(Inactive::Include);
    thumbnailCreator = FindFirst<ThumbnailCreator>(Inactive::Include);
}

// Searches again while `runner` is empty, since the runner may appear only after `OnStart`. One
// that exists but is not running counts as no session, which sends callers down their local
// branch.
Ref<NetworkRunner> MediaController::RunningSession() {
    if (!runner) runner = FindFirst<NetworkRunner>(Inactive::Include);
    return runner && runner->IsRunning() ? runner : Ref<NetworkRunner>();
}

// Objects

Ref<SceneObject> MediaController::CreateWorkspaceObject(const WorkspaceObjectProperties& props,
                                                        bool isRestoredFromSave) {
    Log::Info(this, "MediaController.CreateBuiltinMedium: {}", props.name);
    const Shared<Template> original = GetPrefab(props);
    if (!original) {
        Log::Error(this, "<color=red>{}</color> not found, abort", props.name);
        return {};
    }
    Ref<SceneObject> created;
    if (const auto session = RunningSession()) {
        const auto spawned = session->Spawn(
            original, {.pose = Pose{props.position, props.rotation}, .beforeSpawned = [&](NetworkObject& object) {
                           InitializeWorkspaceObjectFromProperties(object, props, isRestoredFromSave);
                       }});
        // A failed spawn leaves `created` empty and ends in the error line below.
        if (spawned) created = spawned->Owner();
    } else {
        created = Instantiate(original, {.pose = Pose{props.position, props.rotation}});
    }
    if (!created) {
        Log::Error(this, "Error creating object {}", props.name);
    } else {
        Log::Info(created, "created object {} successfully", props.name);
    }
    return created;
}

// Media objects are chosen by medium type, built-in ones by name, and drawings and notes by a
// fixed path for their kind. Each way can end in null, which `CreateWorkspaceObject` reports.
Shared<Template> MediaController::GetPrefab(const WorkspaceObjectProperties& props) {
    switch (props.type) {
    case Kind::MediaObject: return GetMediumPrefab(props.mediumType);
    case Kind::BuiltIn: return GetPrefabFromResourcePath(props.name);
    case Kind::DrawLine2D:
    case Kind::DrawLine3D:
    case Kind::StickyNote: {
        const std::string path = TemplateFor(props.type);
        // Asking `Has` first turns a template that the library lacks into null without trying to
        // load it.
        return Service<Library>().Has(path) ? LoadAsset<Template>(path) : nullptr;
    }
    }
    // Reached by kinds that have no case above.
    return nullptr;
}

Shared<Template> MediaController::GetMediumPrefab(MediaType mediumType) const {
    // Everything that is not an image shares the model prefab, `MediaType::other` included.
    return mediumType == MediaType::png || mediumType == MediaType::jpg ? imagePrefab : mediumPrefab;
}

Shared<Template> MediaController::GetPrefabFromResourcePath(const std::string& name) {
    const auto found = builtInPaths.find(name);
    return found == builtInPaths.end() ? nullptr : LoadAsset<Template>(found->second);
}

// In "workspace/MediaCenter/Other", the path "workspace/MediaCenter/Other/Lamp.jsonc" gives
// "Lamp", while "Sub/Lamp.jsonc" below the folder is skipped because only direct children count.
std::vector<std::string> MediaController::BuiltInNames(std::string_view folder) {
    std::vector<std::string> names;
    const std::string prefix = fmt::format("{}/", folder);
    for (const std::string& path : Service<Library>().List(folder)) {
        // Cuts by length without comparing, so it needs each listed path to begin with the folder
        // and a slash.
        std::string_view rest = std::string_view(path).substr(prefix.size());
        // The ".data.jsonc" test is needed besides the other one, because such names end in
        // ".jsonc" too and would otherwise yield a name like "Lamp.data".
        if (rest.find('/') != std::string_view::npos || !rest.ends_with(".jsonc") || rest.ends_with(".data.jsonc"))
            continue;
        rest.remove_suffix(std::string_view(".jsonc").size());
        names.emplace_back(rest);
    }
    std::ranges::sort(names);
    return names;
}

void MediaController::InitializeWorkspaceObjectFromProperties(NetworkObject& networkObject,
                                                              const WorkspaceObjectProperties& props,
                                                              bool isRestoredFromSave) {
    Log::Info(networkObject, "InitializeWorkspaceObjectFromProperties");
    // The component must sit on the network object itself, not on a child. Without it nothing of
    // the record is applied.
    const auto workspaceObject = networkObject.GetComponent<WorkspaceObject>();
    if (!workspaceObject) {
        Log::Warning(networkObject, "Missing WorkspaceObject component on parentObj!");
        return;
    }
    workspaceObject->isPersisted = isRestoredFromSave;
    workspaceObject->workspaceObjectName = props.name.empty() ? "Default" : props.name;
    workspaceObject->mediaObjectId = props.identifier;
    // A value-initialised type counts as not given and is stored as glb, the type `LoadMedium`
    // treats as a model.
    workspaceObject->mediaObjectType = props.mediumType == MediaType{} ? MediaType::glb : props.mediumType;
    // Zero means that the record has no id yet: 42 stays 42, while 0 is replaced by a new unique
    // id.
    workspaceObject->workspaceObjectId = props.id != 0 ? props.id : WorkspaceController::GetNewUniqueId();
    if (const auto modifiable = networkObject.GetComponent<::Orvane::IModifiable>())
        modifiable->InteractabilityChanged(props.isInteractable);
    workspaceObject->mediumIsInteractable = props.isInteractable;
    workspaceObject->mediaObjectScale = props.scale;
    workspaceObject->color = props.color;
    workspaceObject->hasColorProperty = props.hasColorProperty;
    // The scale is both stored above and applied here. `LoadGLTF` may later change the applied one
    // for a fresh object, but not for a restored one.
    networkObject.Owner().SetLocalScale(props.scale);
    if (const auto grabbable = networkObject.GetComponentInChildren<Tavorin::Interactable>(Inactive::Include))
        grabbable->SetIsInteractable(props.isInteractable);
    // The kind alone is not enough, as the note's properties are optional; without them the note
    // keeps the state of its template. Drawings below follow the same rule.
    if (props.type == Kind::StickyNote && props.noteProperties) {
        if (const auto note = networkObject.GetComponentInChildren<StickyNote>(Inactive::Include))
            RestoreNote(*note, *props.noteProperties);
    }
    if ((props.type == Kind::DrawLine2D || props.type == Kind::DrawLine3D) && props.drawProperties) {
        if (const auto drawing = networkObject.GetComponentInChildren<::Orvane::IDrawing>(Inactive::Include))
            drawing->RestoreDraw(*props.drawProperties);
    }
}

void MediaController::RestoreNote(StickyNote& note, const StickyNoteProperties& noteProperties) {
    note.noteText = noteProperties.text;
    note.noteColor = noteProperties.color;
    note.noteSize = static_cast<std::uint32_t>(noteProperties.size);
    note.color = noteProperties.color;
    note.size = noteProperties.size;
    // Must come last, after both sets of fields hold the values of the record.
    note.Restore();
}

Task<> MediaController::DestroyModifiableObject(Ref<ModifiableObject> modifiableObject) {
    const Ref<SceneObject> object = modifiableObject->Owner();
    const auto networkObject = object->GetComponentInParent<NetworkObject>(Inactive::Include);
    // Without a session, or for an object that was not spawned, there is no authority to wait for,
    // so the object is destroyed directly.
    if (!RunningSession() || !networkObject || !networkObject->IsSpawned()) {
        object->Destroy();
        co_return;
    }
    // If the authority cannot be had, the object stays as it was and listeners are not told of a
    // deletion.
    if (!co_await ::Orvane::WaitForStateAuthority(networkObject)) {
        Log::Error(object, "Trying to delete but failed to get StateAuthority!");
        co_return;
    }
    // Raised before the despawn, so that listeners still find the object in place.
    modifiableObject->OnDeleting.Raise();
    networkObject->Runner()->Despawn(networkObject);
}

// Loading

void MediaController::LoadMediaContentForWorkspaceObject(WorkspaceObject& workspaceObject, Delegate<void()> onSuccess) {
    // The routine is started on the workspace object, not on this controller.
    workspaceObject.StartRoutine(LoadMedium(workspaceObject, std::move(onSuccess)));
}

Routine MediaController::LoadMedium(Ref<WorkspaceObject> workspaceObject, Delegate<void()> onSuccess) {
    const std::string identifier = workspaceObject->mediaObjectId.Get();
    const auto client = OrvanePlatformClient::instance();
    // The reply may come after this routine was stopped, so it is kept where the routine's end cannot free it.
    const auto reply = std::make_shared<std::optional<std::string>>();
    // With no identifier or no client the request is skipped, `reply` stays empty and the check
    // below ends the routine with the same warning as a failed request.
    if (!identifier.empty() && client) {
        const auto request = client->GetMediaURL(
            {workspaceObject.Get(), [reply](const auto& message) { *reply = message.media_file_url; }}, {}, identifier);
        co_await Until([request] { return request->isDone(); });
    }
    const std::optional<std::string>& address = *reply;
    if (!address || address->empty()) {
        Log::Warning(workspaceObject, "Failed to retrieve backend URL for media object.");
        co_return;
    }
    // An image is awaited, but a model is only started, so this routine can end while the model is
    // still downloading. `LoadGLTF` takes its address and callback by value and does not need this
    // routine's locals.
    switch (workspaceObject->mediaObjectType.Get()) {
    case MediaType::other: Log::Info(workspaceObject, "No medium"); break;
    case MediaType::png:
    case MediaType::jpg:
        Log::Info(workspaceObject, "### loading image");
        co_await LoadImage(workspaceObject->Owner(), *address, onSuccess);
        break;
    default: Log::Info(workspaceObject, "### loading glb"); LoadGLTF(workspaceObject->Owner(), *address, onSuccess);
    }
}

namespace {

void AnnounceLoaded(SceneObject& object, const std::string& name) {
    if (const auto modifiable = object.GetComponent<::Orvane::IModifiable>()) modifiable->ContentLoaded(name);
}

}  // namespace

Task<> MediaController::LoadGLTF(Ref<SceneObject> rootObject, std::string url, Delegate<void()> onSuccess) {
    const auto workspaceObject = rootObject->GetComponent<WorkspaceObject>();
    // Read before the first wait, since the object may be gone afterwards.
    const std::string name = workspaceObject ? workspaceObject->GetWorkspaceObjectName() : rootObject->Name();
    std::optional<std::string> bytes;
    // Any other address leaves `bytes` empty and ends like a failed download, with the error line
    // below.
    if (IsWebAddress(url)) bytes = co_await DownloadBytes(url);
    Shared<Model> model;
    if (bytes) {
        try {
            ModelData data;
            // Only the parsing runs in the worker's lambda; the `Model` is built after the wait.
            // The references stay valid because the coroutine keeps its locals while suspended.
            co_await RunOnWorker([&] { data = ReadGltf(*bytes, name); });
            model = std::make_shared<Model>(std::move(data));
        } catch (const std::exception& error) {
            Log::Warning(rootObject, "{}", error.what());
        }
    }
    // `rootObject` is tested again because it can have been destroyed during the download or the
    // parsing.
    if (!model || !rootObject) {
        Log::Error(rootObject, "Loading of object failed, abort!");
        co_return;
    }
    model->Instantiate(rootObject);
    // The model alone is measured, without the ring that stood in for it.
    if (workspaceObject && workspaceObject->loadingIndicator) workspaceObject->loadingIndicator->SetActive(false);
    // Only the holder of the state authority fits the size, and only for a fresh object. A
    // restored one already has its saved scale, which fitting would overwrite.
    if (workspaceObject && workspaceObject->HasStateAuthority() && !workspaceObject->isPersisted)
        LimitMediaObjectSize(*rootObject);
    AnnounceLoaded(*rootObject, name);
    onSuccess();
}

Task<bool> MediaController::LoadImage(Ref<SceneObject> rootObject, std::string url, Delegate<void()> onSuccess) {
    const auto workspaceObject = rootObject->GetComponent<WorkspaceObject>();
    const std::string name = workspaceObject ? workspaceObject->GetWorkspaceObjectName() : rootObject->Name();
    const Shared<Texture> texture = co_await GetRemoteTexture(std::move(url));
    if (!texture || !rootObject) {
        Log::Error(rootObject, "Loading of image failed, abort!");
        co_return false;
    }
    // Converting to float first keeps the fraction: 1920 by 1080 gives about 1.78, where integer
    // division would give 1. The loop then makes the picture 1.78 wide and 1 high and leaves the
    // depth alone.
    const float aspect = float(texture->Width()) / float(texture->Height());
    for (const Ref<MeshRenderer>& renderer : rootObject->GetComponentsInChildren<MeshRenderer>(Inactive::Include)) {
        renderer->OwnMaterial()->SetTexture(texture);
        renderer->Owner().SetLocalScale({aspect, 1, renderer->Owner().LocalScale().z});
    }
    AnnounceLoaded(*rootObject, name);
    onSuccess();
    co_return true;
}

// Gives null for each kind of failure: a refused address, a failed download or bytes that do not
// decode. `LoadImage` therefore needs a single check.
Task<Shared<Texture>> MediaController::GetRemoteTexture(std::string url) {
    if (!IsWebAddress(url)) {
        Log::Error("Refused to load an image from an address that is not on the web");
        co_return nullptr;
    }
    const std::optional<std::string> bytes = co_await DownloadBytes(std::move(url));
    if (!bytes) co_return nullptr;
    try {
        Image image;
        co_await RunOnWorker([&] { image = DecodeImage(*bytes); });
        co_return std::make_shared<Texture>(std::move(image));
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
        co_return nullptr;
    }
}

// Geometry

void MediaController::LimitMediaObjectSize(SceneObject& sceneObject) const {
    if (GetRenderers(sceneObject).empty()) return;
    const float diagonal = CalculateLocalBounds(sceneObject).Size().Length();
    // A mesh whose vertices all coincide has no diagonal, and the division below would be by zero.
    if (diagonal <= 0) return;
    // With a divisor of 0.4, a diagonal of 5 and a scale of 1, the new scale is 1 / (0.4 * 5) =
    // 0.5, so the diagonal becomes 2.5, which is 1 / 0.4. The measured bounds include the present
    // scale, which is why it is divided rather than replaced.
    sceneObject.SetLocalScale(sceneObject.LocalScale() / (mediaLimitDivisor * diagonal));
}

Bounds MediaController::CalculateLocalBounds(const SceneObject& sceneObject) {
    const auto renderers = GetRenderers(sceneObject);
    if (renderers.empty()) return {sceneObject.Position(), {}};
    // Starts from the first renderer and not from empty bounds, which could draw a point into the
    // box that belongs to no mesh.
    Bounds bounds = renderers.front()->WorldBounds();
    for (const Ref<MeshRenderer>& renderer : renderers | std::views::drop(1)) bounds.Include(renderer->WorldBounds());
    return bounds;
}

std::vector<Ref<MeshRenderer>> MediaController::GetRenderers(const SceneObject& sceneObject) {
    // Inactive renderers are not asked for here, unlike in `LoadImage`. `LoadGLTF` relies on this
    // when it switches the loading indicator off before measuring.
    return sceneObject.GetComponentsInChildren<MeshRenderer>();
}

// Each vertex weighs the same, so dense meshes pull the centre towards them: one vertex at x = 0
// and three at x = 4 give 12 / 4 = 3, not 2. Without vertices the result is a default `Vec3`, not
// the object's position.
Vec3 MediaController::CalculateCombinedMeshCenterWorld(const SceneObject& sceneObject) {
    Vec3 sum;
    std::size_t count = 0;
    for (const Ref<MeshRenderer>& renderer : GetRenderers(sceneObject)) {
        if (!renderer->mesh) continue;
        for (const Vec3& position : renderer->mesh->positions) sum += renderer->Owner().TransformPoint(position);
        count += renderer->mesh->positions.size();
    }
    return count ? sum / float(count) : Vec3();
}

ui::Sprite MediaController::CreateThumbnailSpriteFromTexture(const Shared<Texture>& texture) {
    return texture ? ui::Sprite(texture) : ui::Sprite();
}

// The match is exact and case-sensitive, so "image/PNG" or a type with parameters after it gives
// `other`. Unspecified binary data is taken to be a model.
MediaType MediaController::ParseMimeToEnum(std::string_view mime) {
    if (mime == "application/octet-stream" || mime == "model/gltf-binary") return MediaType::glb;
    if (mime == "image/png") return MediaType::png;
    if (mime == "image/jpg" || mime == "image/jpeg") return MediaType::jpg;
    return MediaType::other;
}

bool MediaController::IsImageMedia(std::string_view extension) {
    // ".JPEG" passes, but "jpeg" without its dot does not.
    const std::string lowered = Lowered(std::string(extension));
    return lowered == ".png" || lowered == ".jpg" || lowered == ".jpeg";
}

}  // namespace Quendral::Orvane
