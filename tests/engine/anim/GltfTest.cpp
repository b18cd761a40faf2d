/*
 * Reads glTF models and checks the resulting meshes, materials, bones and clips, along with the
 * messages for models that are refused. Most tests start from the text that Triangle() returns, a
 * complete model with its data embedded, and change it by replacing pieces of that text.
 * ReadGltf() turns bytes into ModelData, and Model makes scene objects from it, which the engine
 * can then animate. The last two tests read sample models from disk.
 */
#include "engine/anim/gltf/Gltf.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/anim/model/ModelInstance.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Files.h"
#include "engine/core/storage/Hash.h"
#include "engine/render/Register.h"
#include "support/render/PngFiles.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// The last two tests need the sample models installed here. Iterating over a missing directory
// throws, so without them those tests fail rather than pass unnoticed.
const std::filesystem::path samples = "/usr/share/assimp/models/glTF2";

/// The one buffer of `Triangle()`.
constexpr float numbers[] = {0, 0, 0, 1, 0, 0,           0, 1,           0,            // positions
                             0, 1, 2,                                                  // indices; times
                             0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f,               // rotations
                             1, 0, 0, 0, 1, 0,           0, 0,           1, 0, 0, 0};  // weights
/// A textured triangle that faces +z, with a blend shape, skinned to a bone that turns about y within a second.
std::string Triangle() {
    // The buffer holds 32 floats, or 128 bytes: positions from byte 0, the numbers 0, 1, 2 from
    // 36, rotations from 48 and weights from 80. Accessors 1 and 2 both start at byte 36, one
    // reading three indices and the other two key times. Accessor 5 has no buffer view and
    // therefore reads as zeros, which ties each corner to joint 0. Other tests search this text
    // literally, so a change in its spacing or order can stop their replacements from matching.
    constexpr std::string_view text = R"({ "asset": { "version": "2.0" }, "scenes": [{ "nodes": [0] }],
        "nodes": [{ "name": "Part", "children": [1, 2], "translation": [2, 0, 0] }, { "name": "Part" },
                  { "name": "Skin", "mesh": 0, "skin": 0, "weights": [0.25] }],
        "skins": [{ "joints": [1] }],
        "meshes": [{ "extras": { "targetNames": ["Grow"] }, "primitives": [{ "indices": 1, "material": 0,
            "attributes": { "POSITION": 0, "JOINTS_0": 5, "WEIGHTS_0": 4 }, "targets": [{ "POSITION": 0 }] }] }],
        "materials": [{ "pbrMetallicRoughness": { "baseColorFactor": [0.2140, 1, 0, 1], "baseColorTexture": { "index": 0 } } }],
        "textures": [{ "source": 0 }], "images": [{ "uri": "data:image/png;base64,IMAGE" }],
        "animations": [{ "name": "Turn", "samplers": [{ "input": 2, "output": 3 }],
                         "channels": [{ "sampler": 0, "target": { "node": 1, "path": "rotation" } }] }],
        "accessors": [{ "bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 3 },
                      { "bufferView": 0, "componentType": 5126, "type": "SCALAR", "count": 3, "byteOffset": 36 },
                      { "bufferView": 0, "componentType": 5126, "type": "SCALAR", "count": 2, "byteOffset": 36 },
                      { "bufferView": 0, "componentType": 5126, "type": "VEC4", "count": 2, "byteOffset": 48 },
                      { "bufferView": 0, "componentType": 5126, "type": "VEC4", "count": 3, "byteOffset": 80 },
                      { "componentType": 5121, "type": "VEC4", "count": 3 }],
        "bufferViews": [{ "buffer": 0, "byteLength": 128 }],
        "buffers": [{ "uri": "data:application/octet-stream;base64,NUMBERS", "byteLength": 128 }] })";
    // IMAGE and NUMBERS are placeholders in capitals, which keeps them apart from the lower-case
    // keys such as "images".
    return ReplaceAll(ReplaceAll(text, "IMAGE", ToBase64(EncodePng(Image(2, 1)))), "NUMBERS",
                      ToBase64({reinterpret_cast<const char*>(numbers), sizeof numbers}));
}

class Gltf : public testing::Test {
protected:
    TestEngine engine{[](Registry& registry) {
        RegisterRender(registry);
        RegisterAnim(registry);
    }};
};

TEST_F(Gltf, AModelArrivesInOurHandednessWithAllItsParts) {
    const auto root = Model::FromBytes(Triangle())->Instantiate();
    const auto renderer = root->GetComponentInChildren<SkinnedMeshRenderer>();
    const Mesh& mesh = *renderer->mesh;
    // Corners are looked up through the indices, because their order decides which way the
    // triangle faces.
    const auto corner = [&](int i) { return mesh.positions[mesh.indices[i]]; };
    // The conversion mirrors x, so the translation 2 becomes -2 and the corner (1, 0, 0) becomes
    // (-1, 0, 0).
    EXPECT_EQ(root->FindChild("Part")->Position(), (Vec3{-2, 0, 0}));
    EXPECT_THAT(mesh.positions, testing::Contains(Vec3{-1, 0, 0}));
    // Mirroring alone would make the triangle face backwards, so the order of its corners has to
    // be reversed too for this product to stay at +z.
    EXPECT_EQ(Cross(corner(1) - corner(0), corner(2) - corner(0)), Vec3::forward);
    // The model has no NORMAL attribute, so this normal was worked out from the triangle.
    EXPECT_EQ(mesh.normals[0], Vec3::forward);
    // The blend shape uses the same accessor as the positions. Equal arrays therefore show that
    // its offsets are mirrored in the same way as the mesh.
    EXPECT_EQ(mesh.blendShapes.at(mesh.FindBlendShape("Grow")).positions, mesh.positions);
    EXPECT_EQ(renderer->BlendShapeWeight(0), 0.25f);
    // The factor in the file is linear, and 0.2140 linear corresponds to 0.5 in sRGB.
    EXPECT_NEAR(renderer->SharedMaterial()->GetColor().r, 0.5f, 0.001f);
    EXPECT_EQ(renderer->SharedMaterial()->GetTexture()->Width(), 2);

    // The clip finds the bone although the file gave it its parent's name.
    engine.Run(0.5);
    // Two nodes are called "Part", so the second gets a suffix. Clips find their targets by name
    // and would otherwise turn the parent.
    EXPECT_EQ(renderer->bones.at(0)->Name(), "Part_1");
    // Half a second into a turn of 90 degrees is 45, and mirroring x reverses the direction of a
    // turn about y.
    EXPECT_THAT(renderer->bones[0]->Rotation(), IsNear(Quat::Euler(0, -45, 0), 2));
}

TEST_F(Gltf, ContentPlacesAModelAndACloneDoesNotGetASecondOne) {
    engine.AddFile("triangle.gltf", Triangle());
    const auto object = engine.Add(R"({ "layer": "UI", "children": [{ "name": "Ring" }],
        "ModelInstance": { "model": "triangle.gltf", "animated": false, "attach": { "Part_1": "Ring" } } })");
    const auto clone = Instantiate(*object);
    const auto renderers = clone->GetComponentsInChildren<SkinnedMeshRenderer>();
    // By the time of the copy, the original already has the model's objects as children. The copy
    // receives those, so its own ModelInstance must not build the model again.
    ASSERT_EQ(renderers.size(), 1u);
    // "attach" puts the Ring under the bone. Comparing with the clone's Ring shows that the copied
    // renderer points to the clone's bones and not to the original's.
    EXPECT_EQ(renderers[0]->bones.at(0), clone->FindDescendant("Ring")->Parent());
    EXPECT_EQ(renderers[0]->Owner().GetLayer(), object->GetLayer());
    EXPECT_FALSE(clone->GetComponentInChildren<Animator>());
}

TEST_F(Gltf, BadModelsAreRefusedWithTheReason) {
    struct Case {
        const char *from, *to, *reason;
    };
    // Each case replaces one piece of the valid model. Some numbers: an offset of 84 needs 84 + 3
    // * 16 = 132 of 128 bytes; 2147483647 is the largest signed 32-bit number, so adding to it in
    // that type would overflow; a stride of 4 is less than the 12 bytes of a VEC3. The two billion
    // joints have no buffer view, so no data limits them and the count itself must be checked.
    // With JOINTS_0 at accessor 4, the weights are read as joints and give index 1, where the skin
    // has one joint.
    const Case cases[] = {
        {R"("2.0")", R"("1.0")", "not a glTF 2"},
        {R"("scenes")", R"("extensionsRequired": ["KHR_draco_mesh_compression"], "scenes")", "not supported"},
        {"data:image/png;base64,", "../secret.png?", "must hold all its data"},
        {"data:application/octet-stream;base64,", "https://example.org/", "must hold all its data"},
        {"data:image/png;base64,", "data:image/png;base64,AAAA", "neither a PNG"},
        {R"({ "name": "Part" })", R"({ "children": [0] })", "cycle"},
        {R"({ "name": "Part" })", R"({ "children": [2] })", "two parents"},
        {R"("nodes": [0])", R"("nodes": [0, 1])", "twice"},
        {R"("mesh": 0)", R"("mesh": -1)", "no entry -1"},
        {R"("material": 0)", R"("material": 1)", "no entry 1"},
        {R"("byteOffset": 80)", R"("byteOffset": 84)", "past the end"},
        {R"("buffer": 0,)", R"("buffer": 0, "byteOffset": 2147483647,)", "past the end"},
        {R"("buffer": 0,)", R"("buffer": 0, "byteStride": 4,)", "overlap"},
        {R"("VEC3", "count": 3)", R"("VEC3", "count": 2)", "index is out of range"},
        {R"("VEC3", "count": 3)", R"("VEC2", "count": 3)", "wrong type"},
        {R"(5121, "type": "VEC4", "count": 3)", R"(5121, "type": "VEC4", "count": 2000000000)", "too large"},
        {R"(5121, "type": "VEC4", "count": 3)", R"(5121, "type": "VEC4", "count": 2)", "differ in length"},
        {R"("JOINTS_0": 5)", R"("JOINTS_0": 4)", "joint index"},
        {R"("input": 2)", R"("input": 1)", "differ in number"},
        {"[2, 0, 0]", "[1e300, 0, 0]", "too large"},
    };
    for (const auto& [from, to, reason] : cases) {
        const std::string bytes = ReplaceAll(Triangle(), from, to);
        // The message must begin with the name given to ReadGltf(), so that a user can tell which
        // model was refused. A replacement that matched nothing would leave a valid model, and the
        // missing exception would fail the case.
        EXPECT_THAT([&] { ReadGltf(bytes, "upload"); },
                    ThrowsMessage<Error>(AllOf(testing::StartsWith("upload"), HasSubstr(reason))))
            << to;
    }
}

TEST_F(Gltf, DataWithoutBase64AndAnUnusedBufferWithoutDataAreValid) {
    // Writes each byte as a percent escape. The cast matters for bytes from 0x80 up, which as a
    // signed char would be formatted as negative numbers.
    std::string escaped;
    for (const char byte : std::string_view(reinterpret_cast<const char*>(numbers), sizeof numbers))
        escaped += fmt::format("%{:02X}", static_cast<unsigned char>(byte));
    // The second buffer has neither a uri nor data. That is accepted as long as no view reads from
    // it.
    std::string bytes =
        ReplaceAll(Triangle(), R"("byteLength": 128 }])", R"("byteLength": 128 }, { "byteLength": 16 }])");
    const std::size_t data = bytes.find("data:application/octet-stream;base64,");
    // Replaces everything from "data:" up to the closing quote, so the base64 text disappears
    // together with its prefix.
    bytes.replace(data, bytes.find('"', data) - data, "data:application/octet-stream," + escaped);
    const ModelData model = ReadGltf(bytes);
    EXPECT_EQ(model.meshes.at(0).positions, ReadGltf(Triangle()).meshes.at(0).positions);

    // Now the view reads from the buffer without data, which turns the accepted model into an
    // error.
    const std::string reading = ReplaceAll(bytes, R"("buffer": 0,)", R"("buffer": 1,)");
    EXPECT_THAT([&] { ReadGltf(reading); }, ThrowsMessage<Error>(HasSubstr("buffer 1 has no data")));
    // The first escape, %00, becomes %Z00, and Z is not a hexadecimal digit.
    const std::string broken = ReplaceAll(bytes, "octet-stream,%", "octet-stream,%Z");
    EXPECT_THAT([&] { ReadGltf(broken); }, ThrowsMessage<Error>(HasSubstr("% escape")));
}

TEST_F(Gltf, TexturesIgnoreTheGammaOfTheirPictures) {
    const PngFile linear{.kind = PngFile::Rgb, .gamma = 1.0, .samples = {64, 64, 64}};
    // Encoding the same blank picture again yields the text to look for, and the new picture takes
    // its place.
    const std::string bytes = ReplaceAll(Triangle(), ToBase64(EncodePng(Image(2, 1))), ToBase64(linear.Write()));
    // The picture declares a gamma of 1.0. Applying it would change 64 to another value, but the
    // stored samples have to arrive as they are.
    EXPECT_EQ(ReadGltf(bytes).textures.at(0).image.At(0, 0), (Pixel{64, 64, 64, 255}));
}

TEST_F(Gltf, AnimationsThatCannotPlayAsTheyStandAreRefused) {
    constexpr std::string_view times = R"("count": 2, "byteOffset": 36 })",
                               channel = R"({ "sampler": 0, "target": { "node": 1, "path": "rotation" } })";
    struct Case {
        std::vector<std::pair<std::string, std::string>> changes;
        const char* reason;
    };
    // From byte 32 the two key times read 0 and 0, and from byte 44 they read 2 and 0: times that
    // stand still are refused just like times that fall. The cubic case needs two changes, the
    // interpolation and a single key time, which is why a case holds a list.
    const Case cases[] = {
        {{{std::string(times), R"("count": 2, "byteOffset": 32 })"}}, "accessor 2: an animation's key times must rise"},
        {{{std::string(times), R"("count": 2, "byteOffset": 44 })"}}, "accessor 2: an animation's key times must rise"},
        {{{std::string(channel), fmt::format("{}, {}", channel, channel)}}, "two channels on the rotation of node 1"},
        {{{std::string(times), R"("count": 1, "byteOffset": 36 })"},
          {R"("output": 3 })", R"("output": 3, "interpolation": "CUBICSPLINE" })"}},
         "accessor 2: a cubic spline needs at least two keys"},
    };
    for (const auto& [changes, reason] : cases) {
        std::string bytes = Triangle();
        for (const auto& [from, to] : changes) bytes = ReplaceAll(bytes, from, to);
        EXPECT_THAT([&] { ReadGltf(bytes); }, ThrowsMessage<Error>(HasSubstr(reason))) << reason;
    }
}

TEST_F(Gltf, RotationKeysOfOtherLengthsAreNormalisedWithAWarning) {
    // From here the keys read (0, 1, 0, 0.71) and (0, 0.71, 1, 0).
    const ModelData model =
        ReadGltf(ReplaceAll(Triangle(), R"("count": 2, "byteOffset": 48)", R"("count": 2, "byteOffset": 56)"), "odd");
    // Both keys as read have a length of about 1.22, the root of 1 + 0.5. The outer hypot joins
    // the lengths of the two halves into the length of all four components.
    for (const Vec4 key : model.clips.at(0).tracks.at(0).values)
        EXPECT_NEAR(std::hypot(Vec2(key.x, key.y).Length(), Vec2(key.z, key.w).Length()), 1, 1e-6f);
    // The warning has to name the model and the accessor, since the model still loads and nothing
    // else points to the odd keys.
    EXPECT_TRUE(std::ranges::any_of(engine.log, [](const LogEntry& entry) {
        return entry.level == LogLevel::Warning &&
               entry.text.find("odd: accessor 3 holds rotations") != std::string::npos;
    }));
}

TEST_F(Gltf, ATruncatedBinaryIsRefused) {
    const std::string bytes = ReadFile(samples / "BoxTextured-glTF-Binary/BoxTextured.glb").value();
    // The whole file must load first. Otherwise the refusals below could come from something other
    // than the cut.
    ASSERT_EQ(ReadGltf(bytes).textures.size(), 1u);
    // Steps of 13 make the cuts fall at different offsets within the format's four-byte alignment.
    // Each cut lacks more than four bytes at the end.
    for (std::uint32_t size = 0; size + 4 < bytes.size(); size += 13) {
        std::string cut = bytes.substr(0, size);
        EXPECT_THROW(ReadGltf(cut), Error) << size;
        // Bytes 8 to 11 of a binary glTF hold the total length. With the cut length written there,
        // comparing it with the size finds nothing wrong, and the reader must notice the missing
        // data inside the chunks. Below 12 bytes the field isn't complete, so there is nothing to
        // patch.
        if (size >= 12) std::memcpy(&cut[8], &size, 4);
        EXPECT_THROW(ReadGltf(cut), Error) << size << ", with a matching header";
    }
}

/// Most samples keep their data in other files, which is refused at once; embedded, they reach the rest of the reader.
std::string WithEmbeddedFiles(const std::filesystem::path& file) {
    Json root = Json::Parse(ReadFile(file).value());
    for (const char* list : {"buffers", "images"}) {
        // Either list may be absent from a sample, which is no reason to stop.
        if (!root[list].IsArray()) continue;
        for (Json& entry : root.Find(list)->AsArray()) {
            if (!entry["uri"].IsString() || entry["uri"].AsString().starts_with("data:")) continue;
            // A file that can't be read leaves its entry as it was, and ReadGltf() then refuses
            // the model for pointing outside itself.
            if (const auto data = ReadFile(file.parent_path() / entry["uri"].AsString()))
                entry.Set("uri", "data:;base64," + ToBase64(*data));
        }
    }
    return root.Dump();
}

TEST_F(Gltf, EverySampleLoadsOrIsRefusedCleanly) {
    std::set<std::string> loaded;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(samples)) {
        const auto& file = entry.path();
        if (file.extension() != ".glb" && file.extension() != ".gltf") continue;
        ModelData data;
        // Only Error counts as a refusal. An exception of another type leaves the loop and fails
        // the test.
        try {
            // A .glb goes in unchanged, while a .gltf first gets its neighbouring files embedded.
            data = ReadGltf(file.extension() == ".glb" ? ReadFile(file).value() : WithEmbeddedFiles(file),
                            file.filename());
        } catch (const Error& error) {
            Log::Info("{}", error.what());
            continue;
        }
        // Building the objects and stepping twice also takes the data through rendering and
        // animation, where a bad index that the reader let through could still do harm.
        const auto root = Model(std::move(data)).Instantiate();
        engine.Step(2);
        root->Destroy();
        loaded.insert(file.filename());
    }
    // Without these names the test would pass even if each sample were refused. A superset leaves
    // room for further samples in the directory.
    EXPECT_THAT(loaded, testing::IsSupersetOf({"2CylinderEngine.glb", "AnimatedMorphCube.gltf", "simple_skin.gltf",
                                               "TextureTransformTest.gltf"}));
    EXPECT_FALSE(loaded.contains("IndexOutOfRange.gltf") || loaded.contains("RecursiveNodes.gltf"));
}

}  // namespace
}  // namespace engine
