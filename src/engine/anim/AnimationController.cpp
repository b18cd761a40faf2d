/*
 * Turns a controller's written form into indices at load time and evaluates it against an array of
 * parameter values. OnLoaded builds the parameter list first, then resolves states and
 * transitions, whose names of parameters and states become positions in those lists; a name that
 * isn't found throws. Afterwards Condition::Holds and State::Shares need only the caller's values,
 * one for each parameter in the same order. The lists must not be reordered once resolved.
 */
#include "engine/anim/AnimationController.h"

#include <numeric>

#include "engine/core/Text.h"

namespace engine {
namespace {

using Controller = AnimationController;

template <class T>
int IndexByName(const std::vector<T>& list, std::string_view name) {
    const auto found = std::ranges::find(list, name, &T::name);
    return found == list.end() ? Controller::none : static_cast<int>(found - list.begin());
}

/// 1 at the source's own place, and falling to 0 on the way to any other's.
float Nearness(const Controller::Source& source, const std::vector<Controller::Source>& all, Vec2 point) {
    float nearness = 1;
    // For places 0, 2 and 6 and the point 3, the source at 2 gets 1 towards 0 and 1 - 4 / 16 =
    // 0.75 towards 6, so 0.75 in all; the one at 6 gets 0.25 and the one at 0 gets 0.
    for (const Controller::Source& other : all) {
        const Vec2 way = other.at - source.at;
        // Skips the source itself and any other at the same place, where the division would be by
        // 0.
        if (way.LengthSquared() > 0)
            nearness = std::min(nearness, Clamp01(1 - Dot(point - source.at, way) / way.LengthSquared()));
    }
    return nearness;
}

}  // namespace

void Controller::Describe(Type<Controller>& type) {
    type.Base<Asset>();
    type.Field("parameters", &Controller::declared);
    type.Field("layers", &Controller::layers).Required();
}

void Controller::Layer::Describe(Type<Layer>& type) {
    type.Field("name", &Layer::name);
    type.Field("weight", &Layer::weight);
    type.Field("states", &Layer::states).Required();
    type.Field("transitions", &Layer::transitions);
}

void Controller::State::Describe(Type<State>& type) {
    type.Field("name", &State::name);
    type.Field("clip", &State::clip);
    type.Field("clips", &State::clips);
    type.Field("blend", &State::blend);
    type.Field("time", &State::time);
    type.Field("speed", &State::speed);
}

void Controller::Source::Describe(Type<Source>& type) {
    type.Field("clip", &Source::clip).Required();
    type.Field("at", &Source::at);
    type.Field("weight", &Source::weight);
}

void Controller::Transition::Describe(Type<Transition>& type) {
    type.Field("from", &Transition::from);
    type.Field("to", &Transition::to).Required();
    type.Field("when", &Transition::when);
    type.Field("duration", &Transition::duration);
    type.Field("atEnd", &Transition::atEnd);
}

Shared<Controller> Controller::Playing(std::span<const Shared<AnimationClip>> clips) {
    auto controller = std::make_shared<Controller>();
    Layer& layer = controller->layers.emplace_back();
    for (const auto& clip : clips) layer.states.push_back({.name = clip->name, .clip = clip});
    // Made in code, so it has to resolve itself here. Without clips the layer has no state and
    // this throws.
    controller->OnLoaded();
    return controller;
}

void Controller::OnLoaded() {
    // A std::map is sorted by name, so the parameters get their indices in that order, not as
    // written. A parameter written as true starts at 1; false and a trigger start at 0.
    for (const auto& [parameter, value] : declared) {
        if (value.IsString() && value.AsString() != "trigger")
            value.Fail("a parameter is a number, true, false or \"trigger\"");
        parameters.push_back({parameter,
                              value.IsNumber()      ? value.AsFloat()
                              : value == Json(true) ? 1.f
                                                    : 0.f,
                              value.IsString()});
    }
    for (Layer& layer : layers) {
        if (layer.states.empty()) throw Error("the layer \"{}\" has no state", layer.name);
        for (State& state : layer.states) Resolve(state);
        for (Transition& transition : layer.transitions) Resolve(transition, layer);
    }
}

void Controller::Resolve(State& state) const {
    // From here on only `clips` counts. This entry has no weight parameter, so alone it gets the
    // full share of 1.
    if (state.clip) state.clips.push_back({std::exchange(state.clip, nullptr)});
    if (state.blend.size() > 2) throw Error("the state \"{}\" blends by more than two parameters", state.name);
    for (const std::string& parameter : state.blend) state.blendParameters.push_back(RequireParameter(parameter));
    if (!state.time.empty()) state.timeParameter = RequireParameter(state.time);
    for (Source& source : state.clips) {
        if (!source.clip) throw Error("the state \"{}\" lacks a clip", state.name);
        if (!source.weight.empty()) source.weightParameter = RequireParameter(source.weight);
        // Shares leaves the second axis alone when there is one parameter, so a written y would
        // distort the distances.
        if (state.blend.size() == 1) source.at.y = 0;
    }
}

void Controller::Resolve(Transition& transition, const Layer& layer) const {
    const auto require = [&](const std::string& state) {
        if (layer.FindState(state) == none) throw Error("there is no state \"{}\"", state);
        return layer.FindState(state);
    };
    if (!transition.from.empty()) transition.fromState = require(transition.from);
    transition.toState = require(transition.to);
    for (const std::string& text : transition.when) transition.conditions.push_back(ParseCondition(text));
}

Controller::Condition Controller::ParseCondition(std::string_view text) const {
    using enum Condition::Test;
    // The signs are looked for anywhere in the text, before a leading ! is tried: "Speed > 0.1"
    // becomes Speed, Greater, 0.1.
    for (const auto& [sign, test] :
         {std::pair<std::string_view, Condition::Test>{"==", Equal}, {"!=", NotEqual}, {"<", Less}, {">", Greater}}) {
        const std::size_t at = text.find(sign);
        if (at == text.npos) continue;
        const auto value = ParseDouble(Trim(text.substr(at + sign.size())));
        if (!value) throw Error("the condition \"{}\" must end in a number", text);
        return {RequireParameter(Trim(text.substr(0, at))), test, static_cast<float>(*value)};
    }
    // Without a sign the parameter is read as a flag: "!IsJumping" holds at 0, "Open" at anything
    // else.
    if (text.starts_with('!')) return {RequireParameter(text.substr(1)), Equal, 0};
    return {RequireParameter(text), NotEqual, 0};
}

int Controller::FindParameter(std::string_view parameter) const {
    return IndexByName(parameters, parameter);
}

int Controller::RequireParameter(std::string_view parameter) const {
    const int index = FindParameter(parameter);
    if (index == none) throw Error("there is no parameter \"{}\"", parameter);
    return index;
}

int Controller::Layer::FindState(std::string_view state) const {
    return IndexByName(states, state);
}

bool Controller::Condition::Holds(std::span<const float> values) const {
    const float actual = values[parameter];
    switch (test) {
    case Test::Equal: return actual == value;
    case Test::NotEqual: return actual != value;
    case Test::Less: return actual < value;
    case Test::Greater: return actual > value;
    }
    return false;
}

void Controller::State::Shares(std::span<const float> values, std::vector<float>& shares) const {
    Vec2 point;
    for (std::size_t axis = 0; axis < blendParameters.size(); ++axis)
        point[static_cast<int>(axis)] = values[blendParameters[axis]];
    shares.clear();
    for (const Source& source : clips) {
        if (!blend.empty())
            shares.push_back(Nearness(source, clips, point));
        else
            shares.push_back(source.weightParameter == none ? 1 : Clamp01(values[source.weightParameter]));
    }
    // With `blend` the closest source scores at least 0.5, so a state with clips has a sum above 0
    // and its shares are brought to 1 in all. Without it only a sum over 1 is scaled down: 1 and 1
    // become 0.5 each, while 0.5 and 0.25 stay, and the state plays at 0.75.
    const float sum = std::accumulate(shares.begin(), shares.end(), 0.f);
    if (sum > (blend.empty() ? 1 : 0))
        for (float& share : shares) share /= sum;
}

}  // namespace engine
