/*
 * Turns a binary glTF model into a small picture. CreateNewThumbnail takes the model's bytes from
 * its caller or through FetchModel, parses them on a worker and builds the scene object. DoRender
 * then places it, waits, captures it, starts the upload and destroys it. The steps share
 * thumbnailObject and textureResult, which is why busy lets one creation run at a time. The
 * texture outlives the model it shows.
 */
#include "workspace/media/ThumbnailCreator.h"

#include "backend/OrvanePlatformClient.h"
#include "engine/anim/gltf/Gltf.h"
#include "engine/anim/model/Model.h"
#include "engine/http/WebRequest.h"
#include "engine/scene/Layers.h"
#include "workspace/media/MediaController.h"

namespace Orvane {

using Quendral::Orvane::MediaController;
using Quendral::Orvane::Platform::OrvanePlatformClient;

void ThumbnailCreator::Describe(Type<ThumbnailCreator>& type) {
    type.Field("ThumbnailCamera", &ThumbnailCreator::ThumbnailCamera);
    type.Field("ObjectPosition", &ThumbnailCreator::ObjectPosition);
    type.Field("ThumbnailWidth", &ThumbnailCreator::ThumbnailWidth);
    type.Field("ThumbnailHeight", &ThumbnailCreator::ThumbnailHeight);
    type.Field("delay", &ThumbnailCreator::delay);
}

void ThumbnailCreator::OnCreate() {
    if (ThumbnailCamera) ThumbnailCamera->Owner().SetActive(false);
}

Task<bool> ThumbnailCreator::CreateNewThumbnail(std::string identifier, std::string gltfData, std::string name) {
    co_await Until([this] { return !busy; });
    busy = true;
    if (name.empty()) name = "defaultThumbnail";
    if (gltfData.empty()) {
        const auto fetched = co_await FetchModel(identifier);
        if (!fetched) {
            // Cleared before leaving, as the next creation would otherwise wait for it forever.
            busy = false;
            co_return false;
        }
        gltfData = *fetched;
    }
    Shared<Model> model;
    try {
        ModelData data;
        // Parsing happens off the calling thread. The lambda may hold references to these locals
        // because the coroutine stays suspended, with its frame intact, until the worker is done.
        co_await RunOnWorker([&] { data = ReadGltf(gltfData, name); });
        model = std::make_shared<Model>(std::move(data));
    } catch (const std::exception& error) {
        Log::Error(this, "Loading mesh from new object failed, abort thumbnail creation. {}", error.what());
        busy = false;
        co_return false;
    }
    thumbnailObject = SceneObject::Create(name);
    // At scale zero the new model cannot be seen until PrepareThumbnailObject sets the scale to
    // one.
    thumbnailObject->SetLocalScale(Vec3::zero);
    model->Instantiate(thumbnailObject, false);
    co_await DoRender(identifier);
    busy = false;
    co_return true;
}

Task<std::optional<std::string>> ThumbnailCreator::FetchModel(const std::string& identifier) {
    const auto client = OrvanePlatformClient::instance();
    // Shared with the callback, so that the slot exists for as long as either the request or this
    // coroutine still refers to it.
    const auto reply = std::make_shared<std::optional<std::string>>();
    if (client && !identifier.empty()) {
        const auto request = client->GetMediaURL(
            {this, [reply](const auto& message) { *reply = message.media_file_url; }}, {}, identifier);
        co_await Until([request] { return request->isDone(); });
    }
    const std::optional<std::string>& address = *reply;
    // The slot is still empty if there was no client, no identifier or no answer from the
    // callback, so those cases end here together with an unusable address.
    if (!address || !IsWebAddress(*address)) {
        Log::Error(this, "Could not retrieve url, abort thumbnail creation.");
        co_return std::nullopt;
    }
    auto bytes = co_await DownloadBytes(*address);
    if (!bytes) Log::Error(this, "Loading of object failed, abort!");
    co_return bytes;
}

Routine ThumbnailCreator::DoRender(std::string identifier) {
    if (!thumbnailObject) {
        Log::Error(this, "No thumbnail object found, abort!");
        co_return;
    }
    PrepareThumbnailObject();
    co_await Seconds(delay);
    ExecuteRender();
    // Without an identifier the picture is only rendered, not uploaded. The upload runs as a
    // routine of the media controller and is not awaited, so the model is cleared right after it
    // starts.
    if (!identifier.empty())
        if (const auto media = MediaController::Instance())
            media->StartRoutine(media->UploadThumbnailRoutine(identifier));
    ClearThumbnailObject();
}

// The scale returns to one before anything is measured, since a model at scale zero has shrunk to
// a point. The size limit goes to the first child, not to the root, whose scale is set again
// below. Without an ObjectPosition the model stays where it was created.
void ThumbnailCreator::PrepareThumbnailObject() {
    thumbnailObject->SetLayerRecursively(Layer::Named("Thumbnail"));
    thumbnailObject->SetLocalScale(Vec3::one);
    if (const auto media = MediaController::Instance(); media && thumbnailObject->ChildCount() > 0)
        media->LimitMediaObjectSize(thumbnailObject->Child(0));
    if (!ObjectPosition) return;
    thumbnailObject->SetParent(ObjectPosition);
    thumbnailObject->SetLocalPosition(Vec3::zero);
    thumbnailObject->SetLocalRotation(Quat());
    thumbnailObject->SetLocalScale(Vec3::one);
    // The model's middle, not its origin, belongs at the stage's mark.
    const Vec3 offset =
        ObjectPosition->Position() - MediaController::CalculateCombinedMeshCenterWorld(*thumbnailObject);
    // If the mark is at (0, 1, 0) and the model's middle at (0, 3, 0), the offset is (0, -2, 0),
    // and the whole object moves down by 2. Position, rotation and scale must be final before the
    // middle is computed.
    thumbnailObject->SetPosition(thumbnailObject->Position() + offset);
}

void ThumbnailCreator::ExecuteRender() {
    if (!ThumbnailCamera) throw Error("ThumbnailCamera not found. Please assign one to the ThumbnailGenerator.");
    // The camera stays off between pictures, so that it never draws into the screen.
    SceneObject& camera = ThumbnailCamera->Owner();
    camera.SetActive(true);
    textureResult = std::make_shared<Texture>(ThumbnailCamera->Capture(ThumbnailWidth, ThumbnailHeight));
    camera.SetActive(false);
}

void ThumbnailCreator::ClearThumbnailObject() {
    if (!thumbnailObject) {
        Log::Info(this, "No object to delete found");
        return;
    }
    thumbnailObject->Destroy();
    // Emptied so that a later DoRender without a new model stops at its check.
    thumbnailObject = {};
}

}  // namespace Orvane
