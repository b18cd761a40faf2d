#pragma once

#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/render/frame/DrawList.h"

namespace engine {

/// Turns renderers into a draw list. It keeps its memory from picture to picture.
class Batcher {
public:
    enum class Pass { Scene, Overlay };

    const DrawList& Build(std::span<Renderer* const> renderers, const View& view, Pass pass);
    /// "Unlit", with one error in the log, for a name that is not known.
    const Shader& ShaderOf(const Material& material);

private:
    /// The items that can share a draw call.
    struct Group {
        std::uint64_t key = 0;
        std::uint64_t depthKey = 0;  ///< Equal for groups that can share a depth-only draw call.
        Batch batch;
        float nearest = infinity;       ///< Metres from the eye.
        float depthNearest = infinity;  ///< The nearest of all groups with its depth key.
        std::uint32_t nextVisible = 0, nextHidden = 0;
    };
    /// One part of a renderer with one material.
    struct Item {
        const Mat4* toWorld;
        const Material* material;
        float hiddenNear;  ///< Metres from the eye.
        std::uint32_t group;
        bool visible;
    };
    struct BlendedItem {
        Item item;
        Shader::Stage stage;
        int order;
        float distance;  ///< Metres from the eye.
        std::uint64_t rendererId;
        std::size_t slot;
        bool sharp;
    };

    void Add(Renderer& renderer, const Renderer::Geometry& geometry, bool visible, bool casts, float distance);
    std::uint32_t GroupOf(const Batch& batch);
    void GrowTable();
    void EmitOpaque();
    void EmitBlended();

    Pass pass = Pass::Scene;
    bool sharpen = false;  ///< Whether sharp renderers go to their own list in this picture.
    DrawList list;
    Vec3 castersMin, castersMax;
    std::vector<Group> groups;
    std::vector<std::uint32_t> table;  ///< Open addressing by key; holds a group's index plus one.
    std::vector<Item> opaque;
    std::vector<BlendedItem> blended;
    std::vector<Group*> sortedGroups;
    std::unordered_map<std::uint64_t, float> depthNearest;
    std::vector<std::string> reportedShaders;
};

}  // namespace engine
