#pragma once

#include "devtools/Prelude.h"
#include "engine/ui/graphics/Text.h"

namespace Orvane {

/// Flips the active state of each direct child in turn, one child per frame.
class DebugToggleChildObjects : public Component {
public:
    static void Describe(Type<DebugToggleChildObjects>& type);

    /// Starts a walk over the children; a second call while one runs starts another beside it.
    void ToggleChildren();

    int itemsPerSecond = 1;  ///< Kept for the scenes that set it; the walk always takes one child per frame.

private:
    Routine Toggle();
};

/// Tests `id` against `pattern` once each time `matching` is ticked, and logs the verdict.
class RegexTest : public Component {
public:
    static void Describe(Type<RegexTest>& type);

    /// Whether `id` matches `pattern` as a whole; an invalid pattern throws.
    bool Matches() const;

    bool matching = false;
    std::string pattern = "^[a-z0-9]{8}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{12}$";
    std::string id = "5f3a9c01-d7e2-4b6a-8c10-a0015f3a9c01";

private:
    void OnFrame() override;
};

/// Carries one object's rotation over to another every frame while no `avatar` is assigned: in world space keeping the
/// offset they had at creation, or in local space copied or with the axes converted (the source's z angle turns the
/// target about -x, its x angle about -y and its y angle about z).
class RotationCopyTest : public Component {
public:
    static void Describe(Type<RotationCopyTest>& type);

    /// One transfer, as each frame does it.
    void Transfer();

    Ref<SceneObject> source, target, avatar;
    bool applyWorldRotation = true;
    bool convert = true;
    Quat diff;

private:
    void OnCreate() override;
    void OnFrame() override;
};

/// Kept so that scenes which carry it still load; it has no settings and does nothing.
class RecorderPlatformSettings : public Component {
public:
    static void Describe(Type<RecorderPlatformSettings>&) {}
};

/// Looks up the city of a fixed address and shows it in `Label`. It switches its own object off at creation, so the
/// lookup runs whenever something switches it on. Both requests go to the deployment's server (`addressEchoURL`,
/// `geoLookupURL`) on the HTTP transport, so no frame waits; they alone insist on TLS 1.2 or newer.
class GPSLocation : public Component {
public:
    static void Describe(Type<GPSLocation>& type);

    Ref<ui::Text> Label;
    /// Whose city is asked for; the fetched public address is not used.
    std::string address = "192.0.2.10";
    std::string userAgent = "Orvane geo lookup/1.0";

private:
    void OnCreate() override;
    void OnStart() override { StartRoutine(Lookup()); }
    Routine Lookup();
};

/// Loads a test avatar, in GLB form, from the avatar service: into a child "glTF Loader" at start, and into a child
/// "Avatar" when `LoadGltfBinaryFromWeb` is called. A failed download or a bad model is logged and leaves it empty.
class GLTF_AvatarImport : public Component {
public:
    static void Describe(Type<GLTF_AvatarImport>& type);

    void LoadGltfBinaryFromWeb();

    std::string address;  ///< Empty for the first built-in avatar of the avatar service.

private:
    void OnStart() override;
    std::string Address() const;
    Task<> LoadTestAvatar();
    Task<> LoadBinary();
};

}  // namespace Orvane
