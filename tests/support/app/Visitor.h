#pragma once

#include "engine/render/Camera.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "support/app/TestUser.h"
#include "support/interaction/Interacting.h"

namespace support {

/// A user of the whole application who walks up to the things of a room and carries them with the mouse.
class Visitor : public TestUser {
public:
    using TestUser::TestUser;

    /// The rig that is live: the desktop one, or the headset's.
    engine::SceneObject& rig() {
        const engine::Ref<engine::SceneObject> desktop = engine::FindByName("Player/Desktop");
        return desktop && desktop->ActiveInHierarchy() ? *desktop : *engine::FindByName("Player/VR");
    }

    void WaitFor(const std::function<bool()>& condition, double seconds = 20) {
        if (!WaitUntil(condition, seconds))
            throw engine::Error("Waited in vain; the log ends with: {}", log.back().text);
    }

    /// Waits for the start room, takes the name (unless it is empty), enters the shared room and waits until it has
    /// loaded and `settle` seconds more.
    void EnterSharedRoom(const std::string& room, std::string name = {}, double settle = 1.5) {
        WaitFor([] { return Orvane::RoomController::InStartroom() && engine::Scenes::Find("start-room"); });
        Use();
        if (!name.empty()) Orvane::LocalPlayer::Instance()->SetLocalPlayerName(std::move(name));
        Orvane::RoomController::instance()->EnterRoom(room, room, Orvane::LoadMode::OnlinePlatform, true);
        WaitFor(
            [] { return !Orvane::RoomController::InStartroom() && !Orvane::RoomController::instance()->IsLoading(); });
        Wait(settle);
    }

    /// Stands `away` metres in front of a station and looks at it, `height` metres above its floor.
    void GoTo(std::string_view station, float away = 1.5f, float height = 1.25f) {
        Use();
        const engine::SceneObject& place = ObjectAt(station);
        const engine::Vec3 feet = place.TransformPoint({0, 0, -away});
        rig().SetWorldPose({feet.WithY(rig().Position().y), place.Rotation()});
        rig().FindDescendant("Head")->LookAt(place.TransformPoint({0, height, 0}));
        Step(2);
    }

    /// Takes hold of what is at the point with the mouse.
    void Take(engine::Vec3 point) {
        PointAt(point);
        Hold(engine::MouseButton::Left);
    }

    /// Carries what the mouse holds; the wheel gives the depth.
    void CarryBy(engine::Vec3 offset, double seconds = 0.4) {
        Use();
        const engine::Vec3 goal = Where("Mouse") + offset;
        const auto ray = engine::Camera::Main()->ScreenPointToRay(engine::Camera::Main()->WorldToScreen(goal).XY());
        Scroll((Distance(ray.origin, goal) / Mouse().grabDistanceFromCamera - 1) / 0.05f);
        PointAt(goal, seconds);
        Wait(0.3);
    }

    void LetGo() { Release(engine::MouseButton::Left); }

    engine::Vec3 Where(std::string_view path) {
        Use();
        return ObjectAt(path).Position();
    }

    static Tavorin::TOV_Mouse_Controller& Mouse() { return At<Tavorin::TOV_Mouse_Controller>("Mouse"); }
    engine::Ref<Tavorin::BaseGrabbable> Holds() {
        Use();
        return Mouse().grabbedBaseGrabbable;
    }

    /// What a desktop user sees without a headset is no failure.
    std::vector<std::string> UnexpectedErrors() {
        auto found = TakeErrors();
        std::erase_if(found, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        return found;
    }
};

}  // namespace support
