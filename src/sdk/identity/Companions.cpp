/*
 * Looks once for a helper component and remembers the result, swaps a mesh's material as authority
 * comes and goes, and offers logging as a scene operation.
 */
#include "sdk/identity/Companions.h"

#include "engine/render/Renderer.h"

namespace Quendral::Orvane {

bool OrvaneRuntimeData::IsEmulator() {
    if (!std::exchange(roomLoadingHelperExistsChecked(), true)) {
        roomLoadingHelperExists() = bool(FindObjectOfType(roomLoadingHelperTypeName));
    }
    return !roomLoadingHelperExists();
}

void AuthorityVisualizer::Describe(Type<AuthorityVisualizer>& type) {
    type.Field("material", &AuthorityVisualizer::material).Required();
    type.Requires<OrvaneNetworkIdentity>();
}

void AuthorityVisualizer::OnStart() {
    identity = GetComponent<OrvaneNetworkIdentity>();
    renderer = GetComponentInChildren<MeshRenderer>();
    defaultMaterial = renderer->SharedMaterial();
}

void AuthorityVisualizer::OnFrame() {
    const bool showsDefault = renderer->SharedMaterial() == defaultMaterial;
    // Equal flags mean the wrong material is showing: authority with the default one, or no
    // authority with the other. In the remaining two cases nothing is written.
    if (identity->HasAuthority() == showsDefault)
        renderer->SetSharedMaterial(showsDefault ? material : defaultMaterial);
}

void Logger::Describe(Type<Logger>& type) {
    type.Operation("DebugLog", +[](Logger& self, std::string message) { self.DebugLog(message); });
}

}  // namespace Quendral::Orvane
