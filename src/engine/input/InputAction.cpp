/*
 * Turns the deflection of bound controls into one vector, and that into a held state with press
 * and release events. A binding is a list of one, two or four control paths, and its length alone
 * tells `Read` how to combine them. `Enable` puts the action on the list in `Input`, and `Update`
 * derives the held state from `Vector`, which reads the bindings afresh.
 */
#include "engine/input/InputAction.h"

#include "engine/input/Input.h"

namespace engine {
namespace {

// Two thresholds keep a control near one of them from flickering: at 0.45 a held action stays
// held, and a released one stays released.
constexpr float pressPoint = 0.5f, releasePoint = 0.4f;
// The order is that of the indices in `Read` and of the lists that `BindAxis` and `BindVector`
// build, so they must change together.
constexpr std::array<std::string_view, 2> axisParts{"negative", "positive"};
constexpr std::array<std::string_view, 4> vectorParts{"up", "down", "left", "right"};

std::span<const std::string_view> PartNames(bool isAxis) {
    if (isAxis) return axisParts;
    return vectorParts;
}

Vec2 Read(const std::vector<ControlPath>& parts) {
    const auto part = [&](int index) { return parts[index].Read().x; };
    if (parts.size() == 1) return parts[0].Read();
    if (parts.size() == 2) return {part(1) - part(0), 0};
    const Vec2 direction{part(3) - part(2), part(0) - part(1)};
    // Up and right together give (1, 1) with length 1.41, which becomes about (0.71, 0.71); a
    // half-pressed stick keeps its shorter length.
    return direction.Length() > 1 ? direction.Normalized() : direction;
}

ControlPath ReadPath(const Json& json) {
    const std::string& path = json.AsString();
    try {
        return ControlPath(path);
    } catch (const Error& error) {
        json.Fail(error.what());
    }
}

std::vector<ControlPath> ReadBinding(const Json& json) {
    if (!json.IsObject()) return {ReadPath(json)};
    std::vector<ControlPath> parts;
    for (std::string_view name : PartNames(json.Find("positive"))) parts.push_back(ReadPath(json.At(name)));
    return parts;
}

}  // namespace

InputAction::InputAction(std::initializer_list<std::string_view> paths) {
    for (std::string_view path : paths) Bind(path);
}

InputAction& InputAction::operator=(const InputAction& other) {
    // Whether this action is enabled does not change, since `Input` lists it by its address.
    bindings = other.bindings;
    return *this;
}

void InputAction::Bind(std::string_view path) {
    bindings.push_back({ControlPath(path)});
}

void InputAction::BindAxis(std::string_view negative, std::string_view positive) {
    bindings.push_back({ControlPath(negative), ControlPath(positive)});
}

void InputAction::BindVector(std::string_view up, std::string_view down, std::string_view left,
                             std::string_view right) {
    bindings.push_back({ControlPath(up), ControlPath(down), ControlPath(left), ControlPath(right)});
}

void InputAction::Enable() {
    if (!std::exchange(enabled, true)) Input::Get().enabledActions.emplace_back(this);
}

void InputAction::Disable() {
    if (std::exchange(enabled, false)) std::erase(Input::Get().enabledActions, this);
    // Cleared directly, so a press that was under way ends without `OnCanceled`.
    held = changed = false;
}

Vec2 InputAction::Vector() const {
    Vec2 strongest;
    if (!enabled) return strongest;
    for (const Binding& binding : bindings) {
        // Strictly greater, so of equally strong bindings the first one counts.
        if (const Vec2 value = Read(binding); value.LengthSquared() > strongest.LengthSquared()) strongest = value;
    }
    return strongest;
}

void InputAction::Update() {
    const bool nowHeld = Vector().Length() >= (held ? releasePoint : pressPoint);
    changed = std::exchange(held, nowHeld) != nowHeld;
    // Raised after both flags are set, so a handler that asks `Held` or `Down` sees the new state.
    if (changed) (held ? OnPerformed : OnCanceled).Raise();
}

InputAction InputAction::FromJson(const Json& json) {
    InputAction action;
    // A lone binding outside a list is read as a list of one.
    for (const Json& binding : json.IsArray() ? json.AsArray() : Json::Array{json}) {
        action.bindings.push_back(ReadBinding(binding));
    }
    return action;
}

Json InputAction::ToJson() const {
    Json list = Json::Array();
    for (const Binding& parts : bindings) {
        Json binding = parts.size() == 1 ? Json(parts[0].Text()) : Json();
        for (std::size_t i = 0; parts.size() > 1 && i < parts.size(); ++i) {
            binding.Set(PartNames(parts.size() == 2)[i], parts[i].Text());
        }
        list.Push(std::move(binding));
    }
    return list;
}

}  // namespace engine
