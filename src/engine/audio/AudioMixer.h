#pragma once

#include <map>
#include <optional>

#include "engine/scene/content/Asset.h"

namespace engine {

/// A tree of groups that sources play through. A group's level is the sum of its own parameters and those of the
/// groups above it, in decibels. Every parameter starts at 0.
class AudioMixer : public Asset {
public:
    struct Group {
        static void Describe(Type<Group>& type);

        std::string name;
        std::string parent;  ///< A group listed earlier, or "" for none.
        std::vector<std::string> parameters;
    };

    static void Describe(Type<AudioMixer>& type);

    const Group* FindGroup(std::string_view name) const;
    /// The factor on a group's amplitude. A name that is no group stands for the first group.
    float Gain(std::string_view group) const;

    /// Kept within -80, which is silence, and +20. False if no group has the parameter.
    bool SetDecibels(std::string_view parameter, float level);
    std::optional<float> Decibels(std::string_view parameter) const;

    std::vector<Group> groups;

private:
    void OnLoaded() override;

    std::map<std::string, float, std::less<>> levels;
};

}  // namespace engine
