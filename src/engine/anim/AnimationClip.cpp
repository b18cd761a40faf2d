/*
 * Turns the tracks written in a clip's JSON into lists of key times and values. OnLoaded makes one
 * track from each animated property of an entry; ReadTrack checks the keys in order, stores them
 * through Append and has AppendBetween fill the gaps where a straight line between two keys would
 * not do. Measure comes last, because it needs the finished tracks to find the duration.
 */
#include "engine/anim/AnimationClip.h"

namespace engine {
namespace {

using Property = Track::Property;

/// Between quaternions a turn takes the short way, so a wider one is cut into steps of this many degrees.
constexpr float widestTurn = 30;
constexpr float maxStepsPerTurn = 1000;

struct Key {
    float time;
    Vec4 value;
    std::size_t width;
};

Key ReadKey(const Json& json, Property property) {
    const Json::Array& numbers = json.AsArray();
    // For an empty array this wraps to a huge number, which no width below accepts, so it is
    // refused as well.
    const std::size_t width = numbers.size() - 1;
    if (property == Property::BlendShape ? width != 1 : width != 3 && !(property == Property::Rotation && width == 4))
        json.Fail(property == Property::BlendShape ? "a key is [time, weight]" : "a key is [time, x, y, z]");
    Key key{numbers[0].AsFloat(), {}, width};
    for (std::size_t i = 0; i < width; ++i) key.value[static_cast<int>(i)] = numbers[i + 1].AsFloat();
    if (!ToQuat(key.value).IsFinite() || !std::isfinite(key.time)) json.Fail("the number is out of range");
    return key;
}

void Append(Track& track, const Key& key) {
    track.times.push_back(key.time);
    if (track.property != Property::Rotation)
        track.values.push_back(key.value);
    else
        track.values.push_back(ToVec4(key.width == 3 ? Quat::Euler(key.value.XYZ()) : ToQuat(key.value).Normalized()));
}

/// Adds the keys that easing or a wide turn need between two written ones.
void AppendBetween(Track& track, const Key& from, const Key& to, bool ease) {
    // A quaternion on either side gets no keys in between, not even with ease: its four numbers
    // can't be blended as angles.
    if (from.width == 4 || to.width == 4) return;
    const float turn = track.property == Property::Rotation ? Distance(from.value.XYZ(), to.value.XYZ()) : 0;
    // A plain turn from 0 to 90 degrees takes 3 steps and so adds keys at 1/3 and 2/3; with ease
    // it takes 16 and adds 15. Without ease, a turn of up to 30 degrees or another property takes
    // one step and adds none.
    const float steps = Clamp(std::ceil(turn / widestTurn), ease ? 16 : 1, maxStepsPerTurn);
    for (float step = 1; step < steps; ++step) {
        const float t = step / steps, share = ease ? SmoothStep(0, 1, t) : t;
        Append(track, {Lerp(from.time, to.time, t), from.value * (1 - share) + to.value * share, to.width});
    }
}

Track ReadTrack(const Json& entry, const Json& keys, Property property) {
    Track track{.target = entry["target"].IsNull() ? "" : entry["target"].AsString(), .property = property};
    if (property == Property::BlendShape) track.blendShape = entry.At("blendShape").AsString();
    const bool ease = !entry["ease"].IsNull() && entry["ease"].AsBool();
    std::optional<Key> previous;
    for (const Json& json : keys.AsArray()) {
        const Key key = ReadKey(json, property);
        // Equal times pass, which allows a jump; the first key is held against 0.
        if (key.time < (previous ? previous->time : 0)) json.Fail("the times of the keys must rise from 0");
        if (previous) AppendBetween(track, *previous, key, ease);
        Append(track, key);
        previous = key;
    }
    // Measure takes the last time of every track, so an empty one must not get through.
    if (!previous) keys.Fail("a track needs a key");
    return track;
}

}  // namespace

void AnimationClip::Describe(Type<AnimationClip>& type) {
    type.Base<Asset>();
    type.Field("tracks", &AnimationClip::written);
    type.Field("length", &AnimationClip::length);
    type.Field("loop", &AnimationClip::loop);
    type.Field("relative", &AnimationClip::relative);
}

void AnimationClip::OnLoaded() {
    // The order must be that of Track::Property, as the index found is cast to it.
    constexpr std::array properties{"position", "rotation", "scale", "weight"};
    if (!written.IsNull()) {
        for (const Json& entry : written.AsArray()) {
            for (const auto& [key, value] : entry.AsObject()) {
                if (const auto found = std::ranges::find(properties, key); found != properties.end())
                    tracks.push_back(ReadTrack(entry, value, static_cast<Property>(found - properties.begin())));
                else if (key != "target" && key != "blendShape" && key != "ease")
                    value.Fail(fmt::format("a track has no \"{}\"", key));
            }
        }
    }
    written = {};
    Measure();
}

void AnimationClip::Measure() {
    duration = 0;
    for (const Track& track : tracks) duration = std::max(duration, track.times.back());
    // A length of 2 outlasts a last key at 1.5, and a length of 1 ends before it; a negative one
    // counts as 0.
    duration = std::max(0.f, length.value_or(duration));
}

}  // namespace engine
