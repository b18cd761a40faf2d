/*
 * Runs three room components in a test engine: a label that must be asked for again and again to
 * stay up, a trigger volume that filters by tag, and a rotator. Scenes come from inline JSON, time
 * moves by hand through Step and Run, and the checks read the resulting objects.
 */
#include "support/training/TrainingRoom.h"
#include "training/common/InfoObject.h"

namespace Orvane::Common {
namespace {

struct Labels : testing::Test {
    TestEngine engine{RegisterTrainingRoom};
};

TEST_F(Labels, ALabelStaysWhilePointedAtAndGoesAFifthOfASecondAfter) {
    const auto object = engine.Add(R"({"InfoObject": {"infoLabel": "Label"}, "children": [{"name": "Label"}]})");
    engine.Step();
    const auto label = object->FindChild("Label");
    EXPECT_FALSE(label->ActiveSelf());
    const auto info = object->GetComponent<InfoObject>();
    for (int frame = 0; frame < 180; ++frame) {
        info->ShowInfo();
        engine.Step();
    }
    EXPECT_TRUE(label->ActiveSelf());
    // The last ShowInfo came in the loop's final frame. At 0.15 s after it the label is still up;
    // at 0.15 + 0.1 = 0.25 s the fifth of a second has passed.
    engine.Run(0.15);
    EXPECT_TRUE(label->ActiveSelf());
    engine.Run(0.1);
    EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(Labels, ATagVolumeKnowsAPartByItsBodyWhenTheColliderHasNoTagOfItsOwn) {
    engine.AddFile("tags/plug.jsonc", R"({"type": "IdentificationTag"})");
    engine.Load(R"({"name": "Volume", "BoxCollider": {"size": [1, 1, 1], "trigger": true},
          "TriggerEvents": {"compare": "TAG", "idTag": "tags/plug", "logEvents": true}},
        {"name": "Plug", "position": [3, 0, 0], "RigidBody": {"kinematic": true}, "Identification": {"ID": "tags/plug"},
         "children": [{"name": "Pin", "BoxCollider": {"size": [0.1, 0.1, 0.1]}}]},
        {"name": "Stray", "position": [3, 0, 3], "BoxCollider": {"size": [0.1, 0.1, 0.1]}, "RigidBody": {"kinematic": true}})");
    const auto volume = FindByName("Volume")->GetComponent<TriggerEvents>();
    std::vector<std::string> entered;
    volume->OnTriggerEnterEvent.Subscribe([&](Ref<SceneObject> object) { entered.push_back(object->Name()); });
    engine.Step();
    // Pin's collider arrives with Plug, whose body carries the tag. Stray lands inside as well,
    // 0.2 from the centre of a box that reaches 0.5, but has no Identification, so the event names
    // Pin alone.
    FindByName("Plug")->SetPosition({0, 0, 0});
    FindByName("Stray")->SetPosition({0.2f, 0, 0});
    engine.Step(3);
    EXPECT_EQ(entered, std::vector<std::string>{"Pin"});
    EXPECT_EQ(engine.Logged("Invoke on TriggerEnter for gameObject Pin with tag"), 1);
}

TEST_F(Labels, ARotatorTurnsAQuarterASecond) {
    const auto object = engine.Add(R"({"Rotate": {"speed": [0, 90, 0]}})");
    engine.Run(1);
    EXPECT_NEAR(object->EulerAngles().y, 90, 2);
}

}  // namespace
}  // namespace Orvane::Common
