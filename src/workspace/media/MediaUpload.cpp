/*
 * Carries a picked file from the disk to the media library and shows the progress in a popup. A
 * click leads through `GetFilePaths` to `UploadFileRoutine`, which `OnFileUpload` also reaches
 * with a path given as text. The routine reads and checks the bytes, sends them, follows the
 * request frame by frame and has a thumbnail made if the file is not an image. It ends by raising
 * `OnMediaChanged`, so that listeners can refresh. All messages share the one popup, so the latest
 * text replaces the one before.
 */
#include <fstream>

#include "backend/OrvanePlatformClient.h"
#include "engine/render/image/Image.h"
#include "workspace/media/FileOpenPanel.h"
#include "workspace/media/MediaController.h"
#include "workspace/media/ThumbnailCreator.h"

namespace Quendral::Orvane {

using Platform::OrvanePlatformClient;

namespace {

std::string Percent(float progress) {
    // 0.256 becomes "25.6%".
    return fmt::format("{:.1f}%", progress * 100);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes exact; text mode would translate line ends on some platforms and
    // damage a model or image.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

void MediaController::WireUploadButton() {
    if (uploadButton) uploadButton->OnClick.Subscribe(this, [this] { OnButtonUpload(); });
}

void MediaController::OnSwitchToVR() {
    if (uploadButton) uploadButton->SetInteractable(false);
}

void MediaController::OnSwitchToDesktop() {
    if (uploadButton) uploadButton->SetInteractable(true);
}

Task<> MediaController::OnButtonUpload() {
    // Ignores clicks while a selection is running, as a second call would reset the state of the
    // panel that the first still waits on.
    if (isSelecting) co_return;
    const auto paths = co_await GetFilePaths();
    if (!paths.empty()) UploadFile(paths.front());
}

Task<std::vector<std::filesystem::path>> MediaController::GetFilePaths() {
    if (!filePanel) co_return {};
    isSelecting = true;
    // The extensions are in lower case and without dots because the panel compares them in that
    // form. The empty folder makes it start in the user's home.
    auto paths = co_await filePanel->OpenFilePanel(
        "Open File", {}, {{"GLTF Binary & Image Files", {"glb", "png", "jpg", "jpeg"}}}, false);
    isSelecting = false;
    co_return paths;
}

void MediaController::OnFileUpload(const std::string& url) {
    Log::Info(this, "OnFileUpload({})", url);
    // Without a blank, `find` gives `npos` and the whole text is taken as the path.
    UploadFile(url.substr(0, url.find(' ')));
}

std::optional<std::string> MediaController::ReadUpload(const std::filesystem::path& path) {
    auto bytes = ReadFile(path);
    if (!bytes || bytes->empty()) {
        Log::Error(this, "No data found, abort!");
        return std::nullopt;
    }
    // A limit of 5 allows up to 5242880 bytes, that size included. Widening before the
    // multiplication matters, since a limit of 4096 would already overflow 32 bits.
    if (bytes->size() > std::uint64_t(maxFileSizeInMB) * 1024 * 1024) {
        Log::Error(this, "Selected File is too big, abort!");
        ShowTimedMessage("Upload", path.filename().string(),
                         fmt::format("Max upload size exceeded!\n({} MB)", maxFileSizeInMB), 5);
        return std::nullopt;
    }
    return bytes;
}

// The texts are taken by value because the routine outlives the call that started it.
Routine MediaController::TimedMessage(std::string headline, std::string assetName, std::string message, float seconds) {
    ShowLoadMessage(headline, assetName, message);
    co_await Seconds(seconds);
    HideLoadMessage();
}

Routine MediaController::UploadFileRoutine(std::filesystem::path path) {
    Log::Info(this, "UploadFileRoutine: {}", path.string());
    const std::string fileName = path.filename().string();
    const std::string extension = path.extension().string();
    const auto bytes = ReadUpload(path);
    const auto client = OrvanePlatformClient::instance();
    if (!bytes || !client) co_return;
    Log::Info(this, "Data size is: {}", bytes->size());
    Log::Info(this, "Name of object is: {}", fileName);

    // The reply may come after this routine was stopped, so it is kept where the routine's end cannot free it.
    const auto created = std::make_shared<std::optional<std::string>>();
    const auto request = client->CreateMediaObject({this,
                                                    [created](const auto& reply) {
                                                        if (reply.media_object)
                                                            *created = reply.media_object->identifier;
                                                    }},
                                                   {}, *bytes, fileName, "");
    // The first loop covers the sending and the second the wait for the server's answer. Testing
    // `isDone` here as well lets a request that fails early leave both loops, though its progress
    // never reached 1.
    while (request->uploadProgress() < 1 && !request->isDone()) {
        ShowLoadMessage("Uploading", fileName, Percent(request->uploadProgress()));
        co_await NextFrame();
    }
    while (!request->isDone()) {
        ShowLoadMessage("Processing", fileName, Percent(request->uploadProgress()));
        co_await NextFrame();
    }
    // Read only now that the request is done, since the callback fills it in.
    const std::optional<std::string>& identifier = *created;
    if (!request->success()) {
        ShowLoadMessage("Finished Uploading", fileName, "UPLOAD FAILURE!");
    } else if (!identifier || identifier->empty()) {
        Log::Error(this, "Could not create thumbnail for uploaded medium!");
    } else if (!IsImageMedia(extension)) {
        ShowLoadMessage("Finished Uploading", fileName, "THUMBNAIL CREATION");
        if (thumbnailCreator) co_await thumbnailCreator->CreateNewThumbnail(*identifier, *bytes, fileName);
    }
    // Leaves the last message readable for two seconds. Failed uploads come through here too, so
    // the popup is closed in each case.
    co_await Seconds(2);
    HideLoadMessage();
    OnMediaChanged().Raise();
}

Routine MediaController::UploadThumbnailRoutine(std::string identifier) {
    const auto client = OrvanePlatformClient::instance();
    // Needs a finished thumbnail in the creator; without one nothing is sent.
    if (!client || !thumbnailCreator || !thumbnailCreator->TextureResult()) co_return;
    // Encoded before the wait, so the request works on its own copy of the picture.
    const std::string png = EncodePng(thumbnailCreator->TextureResult()->Pixels());
    const auto request = client->SetMediaObjectPreviewImage({}, {}, identifier, png);
    co_await Until([request] { return request->isDone(); });
    OnMediaChanged().Raise();
    if (!request->success()) Log::Warning(this, "Thumbnail upload failure!");
}

void MediaController::ChangeAccessLevel(const std::string& identifier, bool isPublic) {
    // Does not wait for the request and raises no `OnMediaChanged`.
    if (const auto client = OrvanePlatformClient::instance())
        client->SetMediaObjectIsPublic({}, {}, identifier, isPublic);
}

void MediaController::ShowLoadMessage(const std::string& headline, const std::string& assetName,
                                      const std::string& message) {
    if (loadingHeadlineText) loadingHeadlineText->SetText(headline);
    if (loadingAssetText) loadingAssetText->SetText(assetName);
    if (loadingMessageText) loadingMessageText->SetText(message);
    // Shown last, so the popup does not appear with the texts of an earlier message.
    if (loadingPopup) loadingPopup->SetActive(true);
}

void MediaController::HideLoadMessage() {
    if (loadingPopup) loadingPopup->SetActive(false);
}

}  // namespace Quendral::Orvane
