/*
 * Turns levels in decibels into amplitude factors by walking from a group up through its parents.
 * `OnLoaded` checks the tree and fills `levels`; afterwards `SetDecibels` changes entries but adds
 * none.
 */
#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

constexpr float silence = -80, loudest = 20;

}  // namespace

void AudioMixer::Group::Describe(Type<Group>& type) {
    type.Field("name", &Group::name);
    type.Field("parent", &Group::parent);
    type.Field("parameters", &Group::parameters);
}

void AudioMixer::Describe(Type<AudioMixer>& type) {
    type.Base<Asset>();
    type.Field("groups", &AudioMixer::groups);
}

void AudioMixer::OnLoaded() {
    for (const Group& group : groups) {
        if (group.name.empty()) throw Error("A mixer group needs a name");
        const Group* parent = FindGroup(group.parent);
        // The groups lie in one vector, so comparing addresses compares their places in the list.
        // With each parent placed earlier, the walk in `Gain` cannot go in circles.
        if (!group.parent.empty() && (!parent || parent >= &group)) {
            throw Error("The parent of the mixer group {} must be listed before it", group.name);
        }
        for (const std::string& parameter : group.parameters) levels[parameter] = 0;
    }
}

const AudioMixer::Group* AudioMixer::FindGroup(std::string_view groupName) const {
    const auto found = std::ranges::find(groups, groupName, &Group::name);
    return found == groups.end() ? nullptr : &*found;
}

float AudioMixer::Gain(std::string_view groupName) const {
    const Group* group = FindGroup(groupName);
    if (!group && !groups.empty()) group = &groups.front();
    float total = 0;
    for (; group; group = FindGroup(group->parent)) {
        for (const std::string& parameter : group->parameters) {
            const float level = Decibels(parameter).value_or(0);
            // One silent parameter silences everything below it. Were it merely summed, -80 with
            // +20 above it would give -60, which is faint but not silent.
            if (level <= silence) return 0;
            total += level;
        }
    }
    // Every 20 decibels are a factor of ten: levels of -6 and -14 add up to -20, which gives 0.1.
    return std::pow(10.f, total / 20);
}

bool AudioMixer::SetDecibels(std::string_view parameter, float level) {
    const auto found = levels.find(parameter);
    if (found == levels.end()) return false;
    found->second = std::isnan(level) ? silence : Clamp(level, silence, loudest);
    return true;
}

std::optional<float> AudioMixer::Decibels(std::string_view parameter) const {
    const auto found = levels.find(parameter);
    return found == levels.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace engine
