/*
 * Runs the controller's layers step by step and hands the weighted clips to the mixer. In Advance
 * each layer first takes at most one transition, then moves its fade on, then advances and mixes
 * every state still playing; the mixer writes once all layers are in. The parameter values and the
 * layers follow the controller's own order, so both are rebuilt when the controller changes. A
 * layer's `playing` list is never empty, and its last entry is the current state.
 */
#include "engine/anim/Animator.h"

namespace engine {

constexpr int none = AnimationController::none;

void Animator::Describe(Type<Animator>& type) {
    type.Property("controller", &Animator::Controller, &Animator::SetController);
    type.Field("speed", &Animator::speed);
    type.Operation("Play", &Animator::Play);
    type.Operation("SetTrigger", &Animator::SetTrigger);
    type.Operation("ResetTrigger", &Animator::ResetTrigger);
}

void Animator::OnEnable() {
    stepping = Engine::Current().On(Phase::Animation, this, [this] {
        if (IsActiveAndEnabled()) Advance(Time::Delta() * speed);
    });
}

void Animator::OnDisable() {
    Engine::Current().Off(Phase::Animation, stepping);
}

void Animator::SetController(Shared<AnimationController> value) {
    if (value == controller) return;
    mixer.Release();
    controller = std::move(value);
    values.clear();
    layers.clear();
    if (!controller) return;
    for (const auto& parameter : controller->Parameters()) values.push_back(parameter.initial);
    // Each layer starts with its first state at full weight. That entry is what lets the other
    // methods call playing.back() unchecked.
    for (const auto& layer : controller->Layers()) layers.push_back({Clamp01(layer.weight), {{0, 1}}});
}

int Animator::Find(std::string_view parameter) const {
    if (!controller) return none;
    const int index = controller->FindParameter(parameter);
    // emplace tells whether the name is new, which limits the warning to one for each name, even
    // across controllers.
    if (index == none && reported.emplace(parameter).second)
        Log::Warning(this, "The animation controller {} has no parameter \"{}\".", controller->name, parameter);
    return index;
}

float Animator::GetFloat(std::string_view parameter) const {
    const int index = Find(parameter);
    return index == none ? 0 : values[index];
}

void Animator::SetFloat(std::string_view parameter, float value) {
    // A NaN or infinity is dropped and the old value stays, since it would spread through the
    // blend shares.
    if (const int index = Find(parameter); index != none && std::isfinite(value)) values[index] = value;
}

int Animator::LayerIndex(std::string_view layer) const {
    for (int index = 0; HasLayer(index); ++index)
        if (controller->Layers()[index].name == layer) return index;
    return none;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (HasLayer(layer)) layers[layer].weight = Clamp01(weight);
}

std::string_view Animator::CurrentState(int layer) const {
    if (!HasLayer(layer)) return {};
    return controller->Layers()[layer].states[layers[layer].playing.back().state].name;
}

void Animator::CrossFade(std::string_view state, float seconds) {
    for (int layer = 0; HasLayer(layer); ++layer)
        if (const int index = controller->Layers()[layer].FindState(state); index != none)
            return Enter(layers[layer], index, seconds);
    throw Error("There is no animation state \"{}\".", state);
}

void Animator::Advance(float seconds) {
    for (int index = 0; HasLayer(index); ++index) {
        Layer& layer = layers[index];
        const AnimationController::Layer& source = controller->Layers()[index];
        TakeTransition(layer, source);
        // Fades run forward even when the clips run backwards.
        Fade(layer, std::abs(seconds));
        for (Playing& playing : layer.playing) Mix(playing, source.states[playing.state], seconds, layer.weight);
        mixer.EndLayer();
    }
    // Only now, so that one trigger can move several layers.
    for (int trigger : usedTriggers) values[trigger] = 0;
    usedTriggers.clear();
    mixer.Write();
}

void Animator::TakeTransition(Layer& layer, const AnimationController::Layer& source) {
    const Playing current = layer.playing.back();
    // The first match in written order wins. `cycles` goes down when playing backwards, hence the
    // absolute value.
    const auto open = std::ranges::find_if(source.transitions, [&](const auto& transition) {
        return (transition.fromState == none || transition.fromState == current.state) &&
               (!transition.atEnd || std::abs(current.cycles) >= 1) &&
               std::ranges::all_of(transition.conditions,
                                   [&](const auto& condition) { return condition.Holds(values); });
    });
    if (open == source.transitions.end()) return;
    for (const auto& condition : open->conditions)
        if (controller->Parameters()[condition.parameter].isTrigger) usedTriggers.push_back(condition.parameter);
    // The triggers above are used up even if the target already plays; the state isn't restarted
    // then, unlike in CrossFade.
    if (open->toState != current.state) Enter(layer, open->toState, open->duration);
}

void Animator::Enter(Layer& layer, int state, float fade) {
    // It enters at weight 0 and gains what the older states lose in Fade.
    layer.playing.push_back({state, 0});
    layer.fadeLeft = fade;
}

void Animator::Fade(Layer& layer, float seconds) {
    if (layer.playing.size() == 1) return;
    // Scaling by what is left makes the fade linear: with 0.2 s and steps of 0.05 s, the factor is
    // 3/4, 2/3, 1/2 and 0, and the old weight goes from 1 to 0.75, 0.5, 0.25 and 0. A fade of 0
    // drops the old states at once.
    const float kept = seconds < layer.fadeLeft ? 1 - seconds / layer.fadeLeft : 0;
    layer.fadeLeft -= seconds;
    Playing current = layer.playing.back();
    layer.playing.pop_back();
    std::erase_if(layer.playing, [&](const Playing& old) { return old.weight * kept < 1e-3f; });
    current.weight = 1;
    for (Playing& old : layer.playing) current.weight -= old.weight *= kept;
    layer.playing.push_back(current);
}

void Animator::Mix(Playing& playing, const AnimationController::State& state, float seconds, float layerWeight) {
    // The clips of a blend share one clock, stretched to their mean length, which keeps their footfalls together.
    state.Shares(values, shares);
    float total = 0, duration = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        total += shares[i];
        duration += shares[i] * state.clips[i].clip->Duration();
    }
    // Clips of 1 s and 2 s at 0.5 each have a mean length of 1.5 s, so 0.3 s adds 0.2 cycles.
    // Dividing by the total keeps a low share from changing the pace. With no length to play, each
    // step counts as a full round, so `atEnd` doesn't wait forever.
    playing.cycles += duration > 0 ? seconds * state.speed * total / duration : 1;

    for (std::size_t i = 0; i < shares.size(); ++i) {
        const AnimationClip& clip = *state.clips[i].clip;
        const float weight = shares[i] * playing.weight * layerWeight;
        // Only the pose is skipped; the clock above has moved on, so a layer at weight 0 stays in
        // time.
        if (!(weight > 0)) continue;
        // At negative speed `cycles` falls from 0, so -0.25 shows the clip at 0.75, running
        // backwards from its end.
        double progress = state.speed < 0 ? 1 + playing.cycles : playing.cycles;
        if (clip.loop) progress -= std::floor(progress);
        if (state.timeParameter != none) progress = values[state.timeParameter];
        mixer.Add(Owner(), clip, Clamp01(static_cast<float>(progress)) * clip.Duration(), weight);
    }
}

}  // namespace engine
