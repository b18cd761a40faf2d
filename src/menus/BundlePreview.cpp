#include "menus/BundlePreview.h"

#include "backend/OrvanePlatformClient.h"
#include "engine/http/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/text/RichText.h"
#include "menus/ContentListManager.h"
#include "rooms/InfoPopup.h"

namespace Orvane {

using Platform::OrvanePlatformClient;

namespace {

template <class T>
Ref<T> FindIn(const SceneObject& root, std::string_view name) {
    const auto found = root.FindDescendant(name);
    return found ? found->GetComponent<T>() : Ref<T>{};
}

}  // namespace

void BundlePreview::Describe(Type<BundlePreview>& type) {
    type.Field("image", &BundlePreview::image);
    type.Field("identifier", &BundlePreview::identifier);
}

void BundlePreview::SetIdentifier(std::string value) {
    identifier = std::move(value);
    if (IsActiveAndEnabled()) OnEnable();
}

void BundlePreview::OnEnable() {
    if (!image) image = GetComponent<ui::Image>();
    if (identifier.empty() || identifier == loaded) return;
    loading.Stop();
    loading = StartRoutine(Load(identifier));
}

Routine BundlePreview::Load(std::string shown) {
    auto address = std::make_shared<std::optional<std::string>>();
    const auto request = OrvanePlatformClient::instance()->GetAssetBundleThumbnailURL(
        {this, [address](const ApiMessage& reply) { *address = reply.thumbnail_url; }}, {}, shown);
    co_await Until([request] { return request->isDone(); });
    if (!*address || address->value().empty()) co_return;
    const auto bytes = co_await DownloadBytes(**address);
    if (!bytes || !image) co_return;
    try {
        image->sprite = std::make_shared<Texture>(DecodeImage(*bytes));
        image->SetColor(Color::white);
        loaded = shown;
    } catch (const std::exception& error) {
        Log::Warning("BundlePreview: unreadable picture of {}: {}", shown, error.what());
    }
}

void ContentRoomTiles::Describe(Type<ContentRoomTiles>& type) {
    type.Field("tilePrefab", &ContentRoomTiles::tilePrefab).Required();
    type.Field("holder", &ContentRoomTiles::holder);
    type.Field("status", &ContentRoomTiles::status);
}

void ContentRoomTiles::OnEnable() {
    if (const auto list = ContentListManager::instance()) {
        list->OnContentListUpdate.Subscribe(this, &ContentRoomTiles::Rebuild);
    }
    Rebuild();
}

void ContentRoomTiles::OnDisable() {
    if (const auto list = ContentListManager::instance()) list->OnContentListUpdate.UnsubscribeAll(this);
}

namespace {

std::string KeyOf(const std::vector<Platform::Content>& rooms) {
    std::string key;
    for (const auto& room : rooms) {
        key += fmt::format("{}\n{}\n{}\n{}\n{}\n", room.locationName, room.description.value_or("\r"),
                           room.assetBundleName, room.loadMode, room.singleUserOnly);
    }
    return key;
}

}  // namespace

// The list is replaced after every sign-in and sign-out, mostly by the same rooms: their tiles stay.
void ContentRoomTiles::Rebuild() {
    const auto list = ContentListManager::instance();
    const auto rooms = list ? list->GetContentList() : std::vector<Platform::Content>{};
    const Ref<SceneObject> parent = holder ? holder : Ref<SceneObject>(&Owner());
    if (KeyOf(rooms) == shown && !parent->Children().empty()) return;
    shown = KeyOf(rooms);
    parent->DestroyChildren();
    if (status) status->Show(rooms.empty() ? ListStatus::State::Empty : ListStatus::State::Hidden);
    for (const Platform::Content& room : rooms) {
        const auto tile = Instantiate(tilePrefab, {.parent = parent});
        if (const auto label = FindIn<ui::Text>(*tile, "Label"))
            label->SetPhrase(Common::InfoPopup::LocalizedName(room.locationName));
        if (const auto detail = FindIn<ui::Text>(*tile, "Detail")) {
            detail->SetPhrase(Common::InfoPopup::LocalizedName(room.description.value_or("")));
        }
        const Ref<ui::Image> picture = FindIn<ui::Image>(*tile, "Picture");
        if (const auto preview = tile->GetComponentInChildren<BundlePreview>(Inactive::Include)) {
            preview->SetIdentifier(room.assetBundleName);
        }
        tile->GetComponent<ui::Button>()->OnClick.Subscribe(this, [room, picture] {
            if (const auto popup = RoomEnteringPopup::Instance()) popup->Show(room, picture);
        });
    }
}

}  // namespace Orvane
