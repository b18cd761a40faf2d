#pragma once

#include "sdk/identity/OrvaneNetworkIdentity.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace Quendral::Orvane {

class OrvaneRuntimeData {
public:
    /// True if the content runs outside the host application. Only the first call looks.
    static bool IsEmulator();
    static Ref<Component> FindObjectOfType(std::string_view type) { return FindByTypeName(type); }

private:
    static constexpr std::string_view roomLoadingHelperTypeName = "RoomLoadingHelper";
    static inline const Static<bool> roomLoadingHelperExistsChecked, roomLoadingHelperExists;
};

/// Shows another material while this peer holds the object's authority.
class AuthorityVisualizer : public Component {
public:
    static void Describe(Type<AuthorityVisualizer>& type);

    Shared<Material> material;

private:
    void OnStart() override;
    void OnFrame() override;

    Ref<Renderer> renderer;
    Shared<Material> defaultMaterial;
    Ref<OrvaneNetworkIdentity> identity;
};

/// Writes a log line for a scene event.
class Logger : public Component {
public:
    static void Describe(Type<Logger>& type);

    void DebugLog(const std::string& message, Ref<SceneObject> context = {}) { Log::Info(context, "{}", message); }
};

}  // namespace Quendral::Orvane
