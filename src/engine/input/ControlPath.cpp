/*
 * Turns a textual control path into a function that reads the control. `Parse` lowers the case,
 * splits at the slashes and asks `Control` for the reader of that device, so names are compared
 * only once, at construction. An unknown name yields an empty function, which travels up to the
 * constructor and becomes an exception there. Reading then calls the stored function, which takes
 * the current state from `Input`.
 */
#include "engine/input/ControlPath.h"

#include "engine/core/Text.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using Reader = std::function<Vec2()>;

Vec2 Level(bool held) {
    return {held ? 1.f : 0.f, 0};
}

Reader KeyboardControl(const std::string& name) {
    // Maps the path's spelling to the names in `Key`: "enter" becomes "return", and "leftctrl"
    // becomes "leftcontrol".
    const std::string wanted = name == "enter" ? "return" : ReplaceAll(name, "ctrl", "control");
    for (int code = 1; code < static_cast<int>(Key::Count); ++code) {
        const auto key = static_cast<Key>(code);
        const std::string known = ToLower(EnumName(key));
        // The second test lets a bare "1" find a key named "Digit1".
        if (known == wanted || known == "digit" + wanted) return [key] { return Level(Input::KeyHeld(key)); };
    }
    return nullptr;
}

Reader MouseControl(const std::string& name) {
    for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        // `MouseHeld` respects claims, so a button claimed through `Input::Claim` reads as
        // released here for the rest of the frame.
        if (name == ToLower(EnumName(button)) + "button") return [button] { return Level(Input::MouseHeld(button)); };
    }
    if (name == "position") return Input::MousePosition;
    if (name == "delta") return Input::MouseDelta;
    if (name == "scroll") return Input::Wheel;
    return nullptr;
}

std::function<Vec2(const DeviceState&)> PartOfController(const std::string& name) {
    using enum DeviceButton;
    // The names must be in lower case, since the path has been lowered before it is compared.
    constexpr std::pair<std::string_view, DeviceButton> buttons[] = {{"triggerpressed", Trigger},
                                                                     {"grippressed", Grip},
                                                                     {"primarybutton", Primary},
                                                                     {"secondarybutton", Secondary},
                                                                     {"menubutton", Menu},
                                                                     {"thumbstickclicked", StickClick},
                                                                     {"triggertouched", TriggerTouch},
                                                                     {"primarytouched", PrimaryTouch},
                                                                     {"secondarytouched", SecondaryTouch},
                                                                     {"thumbsticktouched", StickTouch}};
    for (const auto& [known, button] : buttons) {
        if (name == known) return [button](const DeviceState& state) { return Level(state.Held(button)); };
    }
    if (name == "trigger") return [](const DeviceState& state) { return Vec2{state.trigger, 0}; };
    if (name == "grip") return [](const DeviceState& state) { return Vec2{state.grip, 0}; };
    // A pointer to a data member works as a function here: called with a state, it yields that
    // state's `stick`.
    if (name == "joystick" || name == "thumbstick") return &DeviceState::stick;
    return nullptr;
}

Reader ControllerControl(DeviceTraits side, const std::string& name) {
    auto part = PartOfController(name);
    if (!part) return nullptr;
    // The device is looked up at every read, so a path may be built before the controller connects
    // and keeps working when it is replaced.
    return [side, part] {
        const auto read = [&](DeviceTraits hand) {
            return part(Input::FindDevice(DeviceTraits::Controller | side | hand).State());
        };
        // The stronger hand wins as a whole and the two are not added: triggers at 0.2 and 0.7
        // read as 0.7. When a side is fixed, one of the two lookups asks for that side and the
        // other for both sides at once.
        return std::ranges::max(read(DeviceTraits::Left), read(DeviceTraits::Right), {}, &Vec2::LengthSquared);
    };
}

Reader Control(const std::string& device, const std::string& name) {
    if (device == "<keyboard>") return KeyboardControl(name);
    if (device == "<mouse>") return MouseControl(name);
    if (device == "<xrcontroller>") return ControllerControl(DeviceTraits::None, name);
    if (device == "<xrcontroller>{lefthand}") return ControllerControl(DeviceTraits::Left, name);
    if (device == "<xrcontroller>{righthand}") return ControllerControl(DeviceTraits::Right, name);
    return nullptr;
}

Reader Parse(std::string_view path) {
    const auto parts = Split(ToLower(path), '/');
    if (parts.size() != 2 && parts.size() != 3) return nullptr;
    Reader whole = Control(parts[0], parts[1]);
    // An empty reader must be returned before the wrapping below. The wrapper itself is never
    // empty, so the constructor would accept an unknown name and the first read would fail.
    if (parts.size() == 2 || !whole) return whole;
    if (parts[2] != "x" && parts[2] != "y") return nullptr;
    // The chosen component always lands in x: with a mouse delta of (3, -5), "<Mouse>/delta/y"
    // reads as (-5, 0).
    return [whole, axis = parts[2] == "x" ? 0 : 1] { return Vec2{whole()[axis], 0}; };
}

}  // namespace

ControlPath::ControlPath(std::string_view path) : text(path), read(Parse(path)) {
    // Refusing an empty reader here is what lets `Read` call it unchecked. `text` keeps the
    // caller's capitals.
    if (!read) throw Error("There is no control \"{}\"", path);
}

}  // namespace engine
