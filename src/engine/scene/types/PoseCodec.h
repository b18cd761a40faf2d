/*
 * Reads and writes a pose as a JSON object by handing its two parts to the vector and quaternion
 * codecs.
 */
#pragma once

#include "engine/scene/types/Codec.h"

namespace engine {

/// { "position": ..., "rotation": ... }; either may be left out.
template <>
struct Codec<Pose> {
    static void Read(Pose& pose, const Json& json, Reader& reader) {
        // A part that is left out keeps the value the pose had before the call.
        for (const auto& [key, value] : json.AsObject()) {
            if (key == "position") {
                Codec<Vec3>::Read(pose.position, value, reader);
            } else if (key == "rotation") {
                Codec<Quat>::Read(pose.rotation, value, reader);
            } else {
                // Rejects misspelt keys, which would otherwise go unnoticed.
                value.Fail(fmt::format("a pose has no \"{}\"", key));
            }
        }
    }
    static Json Write(const Pose& pose) {
        return Json::Members{{"position", ToJson(pose.position)}, {"rotation", ToJson(pose.rotation)}};
    }
};

}  // namespace engine
