#include "devtools/debug/DebugBehaviours.h"

#include <regex>

#include "backend/CustomizationSetting.h"
#include "engine/anim/gltf/Gltf.h"
#include "engine/anim/model/Model.h"
#include "engine/http/WebRequest.h"
#include "presence/avatars/AvatarDataManagement.h"

namespace Orvane {

void DebugToggleChildObjects::Describe(Type<DebugToggleChildObjects>& type) {
    type.Field("itemsPerSecond", &DebugToggleChildObjects::itemsPerSecond);
    type.Operation("ToggleChildren", &DebugToggleChildObjects::ToggleChildren);
}

void DebugToggleChildObjects::ToggleChildren() {
    StartRoutine(Toggle());
}

Routine DebugToggleChildObjects::Toggle() {
    for (const Ref<SceneObject>& child : Owner().Children()) {
        if (child) child->SetActive(!child->ActiveSelf());
        co_await NextFrame();
    }
}

void RegexTest::Describe(Type<RegexTest>& type) {
    type.Field("matching", &RegexTest::matching);
    type.Field("pattern", &RegexTest::pattern);
    type.Field("id", &RegexTest::id);
}

bool RegexTest::Matches() const {
    return std::regex_search(id, std::regex(pattern));
}

void RegexTest::OnFrame() {
    if (!matching) return;
    matching = false;
    Log::Info(this, "Is match a success: {}", ToText(Matches()));
}

void RotationCopyTest::Describe(Type<RotationCopyTest>& type) {
    type.Field("source", &RotationCopyTest::source).Required();
    type.Field("target", &RotationCopyTest::target).Required();
    type.Field("avatar", &RotationCopyTest::avatar);
    type.Field("applyWorldRotation", &RotationCopyTest::applyWorldRotation);
    type.Field("convert", &RotationCopyTest::convert);
}

void RotationCopyTest::OnCreate() {
    diff = applyWorldRotation ? source->Rotation().Inverse() * target->Rotation()
                              : source->LocalRotation().Inverse() * target->LocalRotation();
}

void RotationCopyTest::OnFrame() {
    if (!avatar) Transfer();
}

void RotationCopyTest::Transfer() {
    if (applyWorldRotation) return target->SetRotation(source->Rotation() * diff);
    if (!convert) return target->SetLocalRotation(source->LocalRotation());
    const Vec3 angles = source->LocalEulerAngles();
    target->SetLocalRotation(Quat::Euler(-angles.z, -angles.x, angles.y));
}

void GPSLocation::Describe(Type<GPSLocation>& type) {
    type.Field("Label", &GPSLocation::Label).Required();
    type.Field("address", &GPSLocation::address);
    type.Field("userAgent", &GPSLocation::userAgent);
}

void GPSLocation::OnCreate() {
    Owner().SetActive(false);
}

Routine GPSLocation::Lookup() {
    Log::Info(this, "### start GPS getter");
    const CustomizationSetting& setting = CustomizationLoader::Setting();
    if (setting.addressEchoURL.empty() || setting.geoLookupURL.empty())
        throw Error("This deployment names no address echo or geo lookup service");

    const auto echo = WebRequest::Get(setting.addressEchoURL);
    echo->SetMinimumTls(TlsVersion::Tls12);
    co_await echo->Send();
    if (!echo->Succeeded()) throw Error("The address echo failed: {}", echo->ErrorText());

    const auto lookup = WebRequest::Get(setting.geoLookupURL + UrlEscape(address) + "/city/");
    lookup->SetMinimumTls(TlsVersion::Tls12);
    lookup->SetHeader("User-Agent", userAgent);
    co_await lookup->Send();
    if (!lookup->Succeeded()) throw Error("The geo lookup failed: {}", lookup->ErrorText());

    const std::string city = Utf8::Repair(lookup->Body());
    if (city.empty()) {
        Owner().SetActive(false);
    } else {
        Log::Info(this, "{}", city);
        Label->SetText(city);
        Owner().SetActive(true);
    }
    co_await NextFrame();
    Log::Info(this, "### end GPS getter");
}

void GLTF_AvatarImport::Describe(Type<GLTF_AvatarImport>& type) {
    type.Field("address", &GLTF_AvatarImport::address);
    type.Operation("LoadGltfBinaryFromWeb", &GLTF_AvatarImport::LoadGltfBinaryFromWeb);
}

std::string GLTF_AvatarImport::Address() const {
    return address.empty() ? AvatarDataManagement::AssembleAvatarURL("5f3a9c01d7e24b6a8c10a001") : address;
}

void GLTF_AvatarImport::OnStart() {
    LoadTestAvatar();
}

Task<> GLTF_AvatarImport::LoadTestAvatar() {
    const Ref<SceneObject> loader = SceneObject::Create("glTF Loader", &Owner());
    const auto bytes = co_await DownloadBytes(Address());
    if (!bytes || !loader) co_return;
    ModelData data;
    co_await RunOnWorker([&] { data = ReadGltf(*bytes, "Test avatar"); });
    if (loader) std::make_shared<Model>(std::move(data))->Instantiate(loader);
}

void GLTF_AvatarImport::LoadGltfBinaryFromWeb() {
    LoadBinary();
}

Task<> GLTF_AvatarImport::LoadBinary() {
    const auto request = WebRequest::Get(Address());
    request->Send();
    while (!request->IsDone()) co_await Seconds(0.05);
    const Ref<SceneObject> avatar = SceneObject::Create("Avatar", &Owner());
    if (!request->Succeeded()) throw Error("The test avatar could not be downloaded: {}", request->ErrorText());
    ModelData data;
    co_await RunOnWorker([&, bytes = request->Body()] { data = ReadGltf(bytes, "Avatar"); });
    if (avatar) std::make_shared<Model>(std::move(data))->Instantiate(avatar);
}

}  // namespace Orvane
