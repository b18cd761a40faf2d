#pragma once

#include <unordered_map>

#include "engine/anim/AnimationClip.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"

namespace engine {

/// Blends clips, layer by layer, into the objects below one root. Each frame: `Add` the clips of a layer, `EndLayer`,
/// and so on; then `Write`.
///
/// A property's rest value is the one it has when a clip that animates it is first added. Whatever share the clips
/// leave falls to the layers before, and in the end to that value.
class PoseMixer {
public:
    /// Tracks whose target is missing are ignored. The clip must outlive the next `Release`.
    void Add(SceneObject& root, const AnimationClip& clip, float time, float weight);
    void EndLayer();
    void Write();
    /// Puts everything back at rest and forgets it.
    void Release();

private:
    struct Channel {
        Ref<SceneObject> object;
        Track::Property property;
        Ref<SkinnedMeshRenderer> renderer;
        int blendShape = 0;
        Vec4 rest, value, sum;
        float weight = 0;  ///< Factor, 0..1.
    };

    int Bind(Ref<SceneObject> target, const Track& track);
    static Vec4 Read(const Channel& channel);

    std::vector<Channel> channels;
    std::map<std::tuple<std::uint64_t, Track::Property, int>, int> channelIndices;
    std::unordered_map<const AnimationClip*, std::vector<int>> bindings;  ///< The channel of each track, or -1.
};

}  // namespace engine
