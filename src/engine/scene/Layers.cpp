/*
 * Maps layer names to indexes and back. The names are read from the engine settings once per
 * `LayerNames` service and padded to 32 entries, so a layer's index is its place in that list.
 */
#include "engine/scene/Layers.h"

#include "engine/scene/content/Library.h"

namespace engine {
namespace {

struct LayerNames {
    LayerNames() {
        const Json& list = EngineSettings()["layers"];
        if (!list.IsNull()) names = FromJson<std::vector<std::string>>(list);
        // Checked before the resize, which would silently drop the surplus names.
        if (names.size() > Layer::count) list.Fail("there are more than 32 layers");
        names.resize(Layer::count);
    }

    std::vector<std::string> names{"Default"};
};

}  // namespace

std::optional<Layer> Layer::Find(std::string_view name) {
    const auto& names = Service<LayerNames>().names;
    const auto found = std::ranges::find(names, name);
    // Layers without a name hold an empty string, so an empty search would otherwise match the
    // first of them.
    if (name.empty() || found == names.end()) return std::nullopt;
    return Layer{static_cast<int>(found - names.begin())};
}

Layer Layer::Named(std::string_view name) {
    if (const auto layer = Find(name)) return *layer;
    throw Error("There is no layer \"{}\"", name);
}

const std::string& Layer::Name() const {
    return Service<LayerNames>().names.at(index);
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const auto name : names) mask = mask | Layer::Named(name);
    return mask;
}

}  // namespace engine
