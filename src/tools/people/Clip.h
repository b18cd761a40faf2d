#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/math/Quat.h"

namespace tools {

/// Collects keys, relative to the rest pose, and writes them as an animation clip file.
class Clip {
public:
    Clip(float length, bool loop) : length(length), loop(loop) {}

    void Turn(const std::string& bone, float time, engine::Quat turn) {
        Add(bone, "rotation", {time, turn.x, turn.y, turn.z, turn.w});
    }
    void Move(const std::string& bone, float time, engine::Vec3 offset) {
        Add(bone, "position", {time, offset.x, offset.y, offset.z});
    }

    std::string Text() const;

private:
    void Add(const std::string& bone, const std::string& property, std::vector<float> key);

    float length;  ///< Seconds.
    bool loop;
    std::map<std::pair<std::string, std::string>, std::vector<std::vector<float>>> tracks;
};

}  // namespace tools
