/*
 * Times an engine frame with a crowd of fitted avatars and reports it as a multiple of a reference
 * step. Measure starts the engine before it builds the Crowd, which needs the Library service and
 * the registered avatar types. Each timed pass moves the tracked heads and hands and then steps
 * the engine, so the rigs have new targets to follow.
 */
#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "engine/anim/Animator.h"
#include "engine/anim/model/Model.h"
#include "engine/scene/content/Library.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/avatars/DesktopAvatar.h"
#include "support/presence/avatars/AvatarFixture.h"

namespace Orvane {
namespace {

/// Other players, each with the avatar template fitted as on arrival, without drawing them: every other one in VR,
/// with a head and hands that sway; the rest walking on the desktop, reaching for something.
class Crowd {
public:
    // The players take the full-body models in turn: with 3 models, player 4 gets model 1. The
    // index must list at least one such avatar, because the modulo divides by the number found.
    explicit Crowd(int players) {
        const auto records = Json::Parse(Service<Library>().Bytes("avatars/index.json"));
        std::vector<Shared<Model>> models;
        for (const Json& record : records.AsArray())
            if (record.At("bodyType").AsString() == "fullbody")
                models.push_back(LoadAsset<Model>(fmt::format("avatars/{}.glb", record.At("id").AsString())));
        for (int i = 0; i < players; ++i) Add(i, models[size_t(i) % models.size()]);
    }

    // Each player's index shifts the phase, so no two neighbours move in step. The left hands stay
    // where the template puts them.
    void Sway(double time) {
        for (size_t i = 0; i < heads.size(); ++i) {
            const float phase = float(time) * 1.3f + float(i);
            heads[i]->SetLocalPosition({0.05f * std::sin(phase), 1.6f + 0.03f * std::sin(2 * phase), 0.08f});
            hands[i]->SetLocalPosition({0.25f, 1.1f + 0.2f * std::sin(phase), 0.3f + 0.1f * std::cos(phase)});
        }
    }

private:
    void Add(int index, const Shared<Model>& model) {
        // Even indexes are in VR: of 99 players 50 are, and 49 walk on the desktop.
        const bool vr = index % 2 == 0;
        // Players stand in rows of ten: number 23 gets x = (3 - 5) * 1.2 = -2.4 and z = 2 * 1.5 =
        // 3.
        const auto player =
            engine::Instantiate(*Template::Parse(fmt::format(R"({{ "TestAvatarOwner": {{ "vr": {} }},
            "children": [{{ "name": "Head" }}, {{ "name": "Left hand", "position": [-0.25, 1.0, 0.3] }},
                         {{ "name": "Right hand" }}, {{ "name": "Player info" }}, {{ "name": "Player info collider" }},
                         {{ "name": "Voice visualizer" }}, {{ "name": "Speaker" }},
                         {{ "template": "avatars/avatar", "name": "Avatar" }}] }})",
                                                             vr),
                                                 "bench"),
                                {.pose = Pose{{float(index % 10 - 5) * 1.2f, 0, float(index / 10) * 1.5f}}});
        const auto rig = player->FindDescendant("Model")->GetComponent<AvatarToPlayerRig>();
        // Heads and hands must grow together, since Sway uses one index for both.
        heads.push_back(player->FindChild("Head"));
        hands.push_back(player->FindChild("Right hand"));
        // The template gives the head and right hand no position, so they are posed before the
        // model is chained to them.
        Sway(0);
        rig->ChainAvatarToPlayerRig({model->Instantiate({}, false),
                                     {AvatarMetadata::BodyType::FullBody, AvatarMetadata::OutfitGender::Masculine}});
        if (vr) return;
        const auto animation = rig->Owner().GetComponent<AvatarDesktopAnimationController>();
        animation->animator->SetBool("IsIdle", false);
        animation->animator->SetBool("IsWalking", true);
        animation->EnableGrabIK();
    }

    std::vector<Ref<SceneObject>> heads, hands;
};

void Measure(const char* name, int players, double limit) {
    TestEngine engine{AvatarTestTypes};
    Crowd crowd(players);
    engine.Run(1);
    const double frame = bench::CpuSeconds(
        [&] {
            crowd.Sway(Time::Now());
            engine.Step();
        },
        5, 10);
    bench::Report(name, frame / bench::ReferenceStepSeconds(), limit);
}

FIGURE(fitted_avatars_99_steps) {
    Measure("fitted_avatars_99_steps", 99, 3);
}

FIGURE(fitted_avatars_9_steps) {
    Measure("fitted_avatars_9_steps", 9, 3);
}

}  // namespace
}  // namespace Orvane
