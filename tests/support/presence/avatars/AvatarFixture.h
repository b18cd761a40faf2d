/*
 * Runs avatar code in a client engine against a simulated server, both on one virtual clock. The
 * fixture writes a broken avatar to a temporary folder and lets the server read that folder along
 * with the default content. `Await` drives both sides: the server is updated before each frame of
 * the engine until the task is done.
 */
#pragma once

#include "backend/Register.h"
#include "engine/anim/Register.h"
#include "engine/core/storage/Files.h"
#include "engine/input/Register.h"
#include "engine/net/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"
#include "interaction/Register.h"
#include "presence/avatars/AvatarHost.h"
#include "presence/avatars/Register.h"
#include "support/backend/ServerAccess.h"
#include "support/core/TempFolder.h"
#include "support/scene/TestEngine.h"

namespace Orvane {

/// Stands in for the player's synchroniser.
class TestAvatarOwner : public Component, public AvatarOwner {
public:
    static void Describe(Type<TestAvatarOwner>& type) {
        type.Field("local", &TestAvatarOwner::local);
        type.Field("vr", &TestAvatarOwner::vr);
    }
    bool isLocalPlayer() const override { return local; }
    bool UsesVR() const override { return vr; }

    bool local = false, vr = false;
};

inline constexpr std::string_view amara = "5f3a9c01d7e24b6a8c10a001";   // Feminine.
inline constexpr std::string_view jonas = "5f3a9c01d7e24b6a8c10a002";   // Masculine.
inline constexpr std::string_view robin = "5f3a9c01d7e24b6a8c10b001";   // The half body.
inline constexpr std::string_view broken = "000000000000000000broken";  // Served, but no model.

/// The types that avatars need, with the stand-in synchroniser.
inline void AvatarTestTypes(Registry& registry) {
    RegisterRender(registry);
    RegisterPhysics(registry);
    RegisterAnim(registry);
    RegisterInput(registry);
    RegisterNet(registry);
    RegisterUi(registry);
    Tavorin::RegisterInteraction(registry);
    RegisterBackend(registry);
    RegisterAvatars(registry);
    registry.Add<TestAvatarOwner>();
}

/// A client engine and the avatar service of a simulated server, which serves the generated avatars and one broken
/// model.
class AvatarTest : public testing::Test {
protected:
    static std::filesystem::path BrokenAvatars(const TempFolder& folder) {
        // The doubled braces are fmt's escape for single ones; the result is a JSON array with one
        // avatar in it.
        WriteFile(folder.Path() / "avatars/index.json",
                  fmt::format(R"([{{ "id": "{}", "code": "BROKEN", "bodyType": "fullbody" }}])", broken));
        // The text begins with the four letters that open a real GLB file, but no valid header
        // follows. A check of those letters alone would take it for a model.
        WriteFile(folder.Path() / "avatars" / fmt::format("{}.glb", broken), "glTF, but not really");
        return folder.Path();
    }

    std::vector<std::filesystem::path> ContentFolders() {
        std::vector<std::filesystem::path> folders{BrokenAvatars(extra)};
        // The defaults have to be listed here, because the server only falls back to them when it
        // is given no folders at all.
        for (const auto& folder : DefaultContentFolders()) folders.push_back(folder);
        return folders;
    }

    /// Runs the engine until the task is done.
    template <class T>
    T Await(Task<T> task) {
        // `RunUntil` steps the engine alone, so the condition also updates the server; otherwise a
        // task that waits for its sessions or chat would not get on.
        EXPECT_TRUE(engine.RunUntil([&] {
            server.Update();
            return task.IsDone();
        }));
        if constexpr (!std::is_void_v<T>) return task.Result();
    }

    // The order of these members matters. `ContentFolders` writes into `extra`, and the engine's
    // `provide` uses `access`, which refers to the server. Destruction runs the other way round,
    // so the engine ends before the server.
    Shared<VirtualClock> clock = std::make_shared<VirtualClock>();
    TempFolder extra;
    SimulatedServer server{clock, ContentFolders()};
    ServerAccess access{server};
    TestEngine engine{
        {.types = AvatarTestTypes, .clock = clock, .provide = [this](Engine& e) { access.ProvideTo(e); }}};
};

}  // namespace Orvane
