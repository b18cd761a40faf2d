/*
 * Assembles skinned models from surfaces and skeletons. AvatarModel scales and places a whole
 * person, while HandModel cuts the right hand out of a body's skeleton and mirrors it for the
 * left. Both call AddSkinned first, which already refers to skin 0, then add a holder node, and
 * then call AddBones, which creates that skin and hangs the bones on the holder. Another order
 * would break these links.
 */
#include "tools/people/Models.h"

#include "engine/core/Text.h"
#include "tools/model/Generator.h"
#include "tools/people/Assemble.h"
#include "tools/people/Figure.h"
#include "tools/people/HandPoses.h"

namespace tools {
namespace {

/// Adds the bones below the model's last node, and a skin that holds them in the same order.
void AddBones(ModelData& model, const std::vector<Bone>& bones) {
    const int first = static_cast<int>(model.nodes.size());
    ModelData::Skin& skin = model.skins.emplace_back();
    for (const Bone& bone : bones) {
        // Bones carry their pose in the model's space, but nodes need it relative to their parent.
        const Pose local = (bone.parent < 0 ? Pose() : bones[bone.parent].Rest().Inverse()) * bone.Rest();
        skin.bones.push_back(static_cast<int>(model.nodes.size()));
        skin.inverseBindMatrices.push_back(Mat4::Compose(bone.position, bone.rotation).Inverse());
        // A root has parent -1, so first - 1 makes it a child of the node added just before the
        // bones.
        model.nodes.push_back({bone.name, first + bone.parent, local.position, local.rotation});
    }
}

// The returned reference should be used before the next mesh is added, since that can move the
// meshes.
ModelData::Mesh& AddSkinned(ModelData& model, const std::string& name, const Skin& skin, float roughness) {
    model.nodes.push_back({.name = name, .mesh = static_cast<int>(model.meshes.size()), .skin = 0});
    ModelData::Mesh& mesh = model.meshes.emplace_back(ModelData::Mesh{.name = name});
    AddPart(mesh, skin.surface, static_cast<int>(model.materials.size()), skin.colours);
    model.materials.push_back({.name = name, .roughness = roughness});
    mesh.uvs.clear();
    for (const auto& [bones, weights] : skin.influences) {
        mesh.joints.push_back(bones);
        mesh.weights.push_back({weights[0], weights[1], weights[2], weights[3]});
    }
    return mesh;
}

/// The mesh is bound with straight fingers, but a hand that nothing animates should hang loosely.
void RelaxFingers(ModelData& model) {
    for (bool left : {true, false}) {
        for (std::size_t i = 0; i < 15; ++i) {
            const auto name = fmt::format("{}Hand{}{}", left ? "Left" : "Right", Fingers()[i / 3].name, i % 3 + 1);
            // Only the nodes turn. The inverse bind matrices keep the straight fingers, so the
            // mesh bends with them. The name must exist, as the search result is used at once.
            std::ranges::find(model.nodes, name, &ModelData::Node::name)->rotation *=
                RelaxedHand().Turn(left, i / 3, i % 3);
        }
    }
}

// The service's short code for a person: the name in capitals, filled up with noughts.
std::string ShortCode(std::string_view name) {
    // "Ann" gives "ANN000". Longer names are cut after six characters, so two people can share a
    // code.
    std::string code;
    for (const char c : name)
        if (code.size() < 6) code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    code.resize(6, '0');
    return code;
}

}  // namespace

Json AvatarRecord(const Person& person) {
    return Json::Members{{"id", person.id},
                         {"code", ShortCode(person.name)},
                         {"name", person.name},
                         {"bodyType", person.halfBody ? "halfbody" : "fullbody"},
                         {"outfitGender", person.build == Build::Masculine ? "masculine" : "feminine"}};
}

ModelData AvatarModel(const Person& person, Moulds& moulds) {
    Skeleton skeleton(person.build);
    Likeness likeness = Assemble(person, skeleton, moulds);

    // The person is assembled at the skeleton's own size and resized only afterwards.
    const float scale = person.build == Build::Feminine ? 1.6f / Skeleton::height : 1;
    // Subtracting the scaled eye height puts the eyes at exactly 0.67, whatever the build.
    const Vec3 shift = person.halfBody ? Vec3{0, 0.67f - skeleton["LeftEye"].position.y * scale, 0} : Vec3::zero;
    // Bones and vertices must move alike, and before AddBones takes the bind matrices from the
    // bones.
    for (Bone& bone : skeleton.bones) bone.position = bone.position * scale + shift;
    for (Skin* skin : {&likeness.head, &likeness.body})
        for (Vec3& position : skin->surface.positions) position = position * scale + shift;

    ModelData model{.extras = AvatarRecord(person)};
    ModelData::Mesh& head = AddSkinned(model, "Renderer_Head", likeness.head, 0.82f);
    for (auto& [name, offsets] : likeness.blendShapes) {
        // Offsets are differences between positions, so they are scaled but not shifted.
        for (Vec3& offset : offsets) offset *= scale;
        head.blendShapes.push_back({name, offsets});
    }
    AddSkinned(model, "Renderer_Body", likeness.body, 0.9f);
    model.nodes.push_back({.name = "Armature"});
    AddBones(model, skeleton.bones);
    RelaxFingers(model);
    return model;
}

std::string HandBoneName(bool left, std::string_view finger, std::size_t joint) {
    return fmt::format("hands:b_{}_{}{}", left ? 'l' : 'r', ToLower(finger), joint + 1);
}

ModelData HandModel(bool left, Moulds& moulds) {
    const Skeleton body(Build::Masculine);
    const int wrist = body.IndexOf("RightHand");
    const Pose held{{0.034f, 0, -0.078f}, Frame(Vec3::forward, Vec3::left)};
    const auto sided = [&](Pose pose) { return left ? Pose{Mirrored(pose.position), Mirrored(pose.rotation)} : pose; };

    std::vector<Bone> bones;
    // The wrist and its 15 finger joints have to follow one another in the skeleton, finger by
    // finger. Bone 5, for example, is joint 1 of finger 1.
    for (int i = 0; i <= 15; ++i) {
        const Bone& source = body.bones[wrist + i];
        // Takes the bone out of the body into the wrist's space and then to where the hand is
        // held; the left side is mirrored last.
        const Pose pose = sided(held * body.bones[wrist].Rest().Inverse() * source.Rest());
        bones.push_back({i ? HandBoneName(left, Fingers()[(i - 1) / 3].name, (i - 1) % 3) : "Wrist",
                         i ? source.parent - wrist : -1, pose.position, pose.rotation});
    }

    const Surface surface =
        moulds.Cast("hand", HandSolid, {{-0.11f, -0.06f, -0.04f}, {0.08f, 0.2f, 0.06f}, 0.002f, 2600}, {}).surface;
    Skin skin;
    const Pose placed = sided(held);
    // Both hands come from one right-hand mould; the left one is flipped in x and put at the
    // mirrored pose.
    skin.surface.Append(surface, placed.position, placed.rotation, {left ? -1.f : 1.f, 1, 1});
    for (Vec3 position : surface.positions) {
        // Weights are looked up where the right hand sits on the body, also for the left, since
        // the vertices keep their order.
        Influences influences = body.InfluencesAt(body.bones[wrist].Rest() * position);
        // Bones before the wrist, such as the forearm, count as the wrist. Several entries may
        // then name the same bone, which Merged is there to combine.
        for (std::uint16_t& bone : influences.bones) bone = static_cast<std::uint16_t>(std::max(0, bone - wrist));
        skin.influences.push_back(influences.Merged());
    }

    ModelData model;
    AddSkinned(model, "HandMesh", skin, 0.55f).colors.clear();
    model.materials[0].color = {0.86f, 0.88f, 0.92f};
    model.nodes.push_back({.name = "Bones"});
    AddBones(model, bones);
    const Finger& index = Fingers()[1];
    // Bone 0 is the wrist and 1 to 3 are the thumb, so 6 is the index finger's last joint. The tip
    // lies one segment length along it.
    const int lastJoint = model.skins[0].bones[6];
    model.nodes.push_back({"IndexTip", lastJoint, {0, index.lengths[2], 0}});
    return model;
}

}  // namespace tools
