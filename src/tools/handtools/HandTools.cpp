#include "tools/handtools/HandTools.h"

#include <algorithm>
#include <map>

#include "engine/core/storage/Files.h"
#include "engine/render/shapes/Shapes.h"
#include "tools/model/GlbWriter.h"

namespace tools {
namespace {

using namespace engine;

enum class Finish { Steel, Chrome, Red, Yellow, Rubber, Teal, Graphite, Orange, Blue, Insulation, Copper, Tin, Collar };

ModelData::Material MaterialOf(Finish finish) {
    switch (finish) {
    case Finish::Steel:
        return {.name = "Steel", .color = Color(0.72f, 0.74f, 0.77f), .metallic = 0.9f, .roughness = 0.32f};
    case Finish::Chrome:
        return {.name = "Chrome", .color = Color(0.86f, 0.87f, 0.9f), .metallic = 1, .roughness = 0.15f};
    case Finish::Red: return {.name = "Red", .color = Color(0.74f, 0.1f, 0.08f), .roughness = 0.45f};
    case Finish::Yellow: return {.name = "Yellow", .color = Color(0.96f, 0.74f, 0.08f), .roughness = 0.6f};
    case Finish::Rubber: return {.name = "Rubber", .color = Color(0.07f, 0.07f, 0.08f), .roughness = 0.85f};
    case Finish::Teal: return {.name = "Teal", .color = Color(0.05f, 0.42f, 0.47f), .roughness = 0.4f};
    case Finish::Graphite: return {.name = "Graphite", .color = Color(0.19f, 0.2f, 0.22f), .roughness = 0.55f};
    case Finish::Orange: return {.name = "Orange", .color = Color(0.93f, 0.42f, 0.08f), .roughness = 0.6f};
    case Finish::Blue: return {.name = "Blue", .color = Color(0.1f, 0.26f, 0.66f), .roughness = 0.5f};
    case Finish::Insulation: return {.name = "Insulation", .color = Color(0.5f, 0.5f, 0.52f), .roughness = 0.45f};
    case Finish::Copper:
        return {.name = "Copper", .color = Color(0.9f, 0.52f, 0.32f), .metallic = 1, .roughness = 0.3f};
    case Finish::Tin: return {.name = "Tin", .color = Color(0.8f, 0.81f, 0.83f), .metallic = 0.85f, .roughness = 0.28f};
    case Finish::Collar: return {.name = "Collar", .color = Color(0.06f, 0.06f, 0.07f), .roughness = 0.4f};
    }
    return {};
}

/// Turns a shape that stands along +y so that it lies along +z.
const Quat alongZ = Quat::Euler(90, 0, 0);

/// One part of a tool: its surfaces by finish. `frame` turns the finished part into the space of the object that
/// carries it, where that object is turned in the scene.
class Part {
public:
    void Add(const Surface& surface, Finish finish, Vec3 at = Vec3::zero, Quat turn = Quat::identity) {
        surfaces[finish].Append(surface, at, turn);
    }
    /// A lathe profile (radius, height), from `at` forward along +z.
    void Turned(std::vector<Vec2> profile, Finish finish, Vec3 at, int segments = 24) {
        Add(shapes::Lathe(profile, segments), finish, at, alongZ);
    }

    ModelData Model(const std::string& name, Quat frame = Quat::identity) const {
        ModelData model{.nodes = {{.name = name, .mesh = 0}}, .meshes = {{.name = name}}};
        for (const auto& [finish, surface] : surfaces) {
            Surface placed;
            placed.Append(surface, Vec3::zero, frame);
            model.materials.push_back(MaterialOf(finish));
            AddPart(model.meshes[0], placed, static_cast<int>(model.materials.size()) - 1);
        }
        return model;
    }

private:
    std::map<Finish, Surface> surfaces;
};

/// A slotted VDE screwdriver, 18 cm, along +x: a red and yellow handle from -0.07, an insulated blade, the bare tip at
/// 0.11.
ModelData Screwdriver() {
    Part part;
    part.Turned({{0, 0}, {0.0088f, 0}, {0.0118f, 0.004f}, {0.0126f, 0.022f}, {0, 0.022f}}, Finish::Red, {0, 0, -0.07f});
    part.Turned({{0, 0}, {0.0133f, 0}, {0.0137f, 0.028f}, {0.0129f, 0.052f}, {0, 0.052f}}, Finish::Yellow,
                {0, 0, -0.048f});
    part.Turned({{0, 0}, {0.0124f, 0}, {0.0106f, 0.015f}, {0.0062f, 0.026f}, {0, 0.026f}}, Finish::Red, {0, 0, 0.004f});
    for (int flute = 0; flute < 6; ++flute) {
        const Quat around = Quat::AngleAxis(60.f * flute, Vec3::forward);
        part.Add(shapes::RoundedBox({0.0022f, 0.0016f, 0.046f}, 0.0007f), Finish::Yellow,
                 around * Vec3{0, 0.0134f, 0} + Vec3{0, 0, -0.022f}, around);
    }
    part.Add(shapes::Cylinder(0.0026f, 0.0026f, 0.07f, 0.0005f, 16), Finish::Red, {0, 0, 0.065f}, alongZ);
    part.Add(shapes::Cylinder(0.0018f, 0.0018f, 0.008f, 0, 12), Finish::Steel, {0, 0, 0.104f}, alongZ);
    part.Add(shapes::RoundedBox({0.0035f, 0.0007f, 0.005f}, 0.0002f), Finish::Steel, {0, 0, 0.1085f});
    // The screwdriver turns itself about its local x as the stick turns, so that is its long axis.
    return part.Model("Screwdriver", Quat::Euler(0, 90, 0));
}

/// The cordless drill's housing, 20 cm high: motor barrel at y 0.02 from z -0.06, grip, trigger and battery.
ModelData DrillBody() {
    Part part;
    part.Turned({{0, 0},
                 {0.017f, 0},
                 {0.024f, 0.01f},
                 {0.026f, 0.04f},
                 {0.026f, 0.09f},
                 {0.022f, 0.11f},
                 {0.016f, 0.115f},
                 {0, 0.115f}},
                Finish::Teal, {0, 0.02f, -0.06f}, 28);
    part.Add(shapes::Cylinder(0.0175f, 0.0145f, 0.008f, 0.001f, 24), Finish::Graphite, {0, 0.02f, 0.058f}, alongZ);
    for (int slit = 0; slit < 4; ++slit) {
        for (float side : {-1.f, 1.f}) {
            part.Add(shapes::RoundedBox({0.002f, 0.014f, 0.003f}, 0.0008f), Finish::Graphite,
                     {side * 0.0255f, 0.02f, -0.045f + 0.006f * slit});
        }
    }
    const Quat tilt = Quat::Euler(-12, 0, 0);
    part.Add(shapes::RoundedBox({0.034f, 0.105f, 0.04f}, 0.012f), Finish::Rubber, {0, -0.045f, -0.014f}, tilt);
    part.Add(shapes::RoundedBox({0.011f, 0.02f, 0.012f}, 0.003f), Finish::Graphite, {0, -0.012f, 0.012f}, tilt);
    part.Add(shapes::RoundedBox({0.058f, 0.034f, 0.085f}, 0.008f), Finish::Graphite, {0, -0.112f, -0.006f});
    part.Add(shapes::RoundedBox({0.06f, 0.009f, 0.087f}, 0.004f), Finish::Teal, {0, -0.096f, -0.006f});
    return part.Model("Drill");
}

/// The chuck with a Phillips bit, on the motor's axis: from z 0.062 to the bit's point at 0.125.
ModelData DrillChuck() {
    Part part;
    part.Turned({{0, 0}, {0.0145f, 0}, {0.015f, 0.004f}, {0.014f, 0.018f}, {0.009f, 0.026f}, {0, 0.026f}},
                Finish::Rubber, {0, 0, 0.062f});
    for (int rib = 0; rib < 3; ++rib) {
        const Quat around = Quat::AngleAxis(120.f * rib, Vec3::forward);
        part.Add(shapes::RoundedBox({0.004f, 0.003f, 0.013f}, 0.0008f), Finish::Yellow,
                 around * Vec3{0, 0.0145f, 0} + Vec3{0, 0, 0.072f}, around);
    }
    part.Add(shapes::Cylinder(0.0082f, 0.0062f, 0.006f, 0.0005f, 20), Finish::Chrome, {0, 0, 0.091f}, alongZ);
    part.Add(shapes::Cylinder(0.0036f, 0.0036f, 0.016f, 0, 6), Finish::Steel, {0, 0, 0.102f}, alongZ);
    part.Add(shapes::Cylinder(0.002f, 0.0016f, 0.013f, 0, 12), Finish::Steel, {0, 0, 0.1165f}, alongZ);
    for (float turn : {0.f, 90.f}) {
        part.Add(shapes::RoundedBox({0.0034f, 0.0008f, 0.003f}, 0.0002f), Finish::Steel, {0, 0, 0.1235f},
                 Quat::AngleAxis(turn, Vec3::forward));
    }
    return part.Model("Chuck");
}

/// A curved grip of pliers from the joint at `joint` back by `length`, bowing out to the side `side`.
void Grip(Part& part, float side, float length, Finish dip, Vec3 joint = Vec3::zero) {
    const auto at = [&](float x, float z) { return joint + Vec3{side * x, 0, z}; };
    part.Add(shapes::Tube(std::vector<Vec3>{at(0.002f, 0.004f), at(0.006f, -0.016f)}, 0.0045f, 0.0042f, false, 12),
             Finish::Steel);
    part.Add(shapes::Tube(std::vector<Vec3>{at(0.005f, -0.012f), at(0.011f, -0.35f * length),
                                            at(0.017f, -0.7f * length), at(0.015f, -length)},
                          0.0062f, 0.0058f, false, 14),
             dip);
    part.Add(shapes::Sphere(0.0064f, 12), dip, at(0.015f, -length));
}

/// Cable cutters, 16 cm: the red grips and the joint at z 0.05. The blades turn on their own.
ModelData CutterGrips() {
    Part part;
    part.Add(shapes::Cylinder(0.0085f, 0.0085f, 0.011f, 0.001f, 24), Finish::Chrome, {0, 0, 0.05f});
    for (float side : {-1.f, 1.f}) Grip(part, side, 0.12f, Finish::Red, {0, 0, 0.05f});
    return part.Model("Cutter grips");
}

/// One blade of the cutters about its joint at the origin, to the point at z 0.032; `side` -1 is the left one.
ModelData CutterBlade(float side) {
    std::vector<Vec2> outline{
        {0, -0.009f}, {side * 0.0075f, -0.005f}, {side * 0.0085f, 0.01f}, {side * 0.0045f, 0.025f}, {0, 0.032f}};
    Part part;
    part.Add(shapes::Extrusion(outline, 0.005f, 0.0008f), Finish::Steel, {0, side * 0.0026f, 0}, alongZ);
    return part.Model(side < 0 ? "Left blade" : "Right blade");
}

/// Stripping pliers' head, 6 cm of steel ahead of the joint at z 0.05, with the notches for 0.5 to 6 mm2.
ModelData StripperHead() {
    Part part;
    part.Add(shapes::RoundedBox({0.026f, 0.012f, 0.048f}, 0.003f), Finish::Steel, {0, 0, 0.078f});
    for (int notch = 0; notch < 4; ++notch) {
        part.Add(shapes::RoundedBox({0.02f, 0.0008f, 0.0022f}, 0.0003f), Finish::Graphite,
                 {0, 0.0061f, 0.086f + 0.005f * notch});
    }
    part.Add(shapes::Cylinder(0.0062f, 0.0062f, 0.014f, 0.001f, 20), Finish::Chrome, {0, 0, 0.05f});
    return part.Model("Stripper head");
}

/// A handle of the stripping pliers from the joint back, in the space of its object, which the scene turns by
/// `frame` (its local z then stands upright, so that the handle opens about it).
ModelData StripperHandle(float side, Quat frame) {
    Part part;
    Grip(part, side, 0.125f, Finish::Orange);
    return part.Model(side < 0 ? "Left handle" : "Right handle", frame.Inverse());
}

/// The crimping pliers' head: the die for ferrules ahead of the joints at z 0.045.
ModelData CrimperHead() {
    Part part;
    part.Add(shapes::RoundedBox({0.032f, 0.013f, 0.05f}, 0.004f), Finish::Steel, {0, 0, 0.078f});
    part.Add(shapes::RoundedBox({0.014f, 0.0142f, 0.012f}, 0.001f), Finish::Graphite, {0, 0, 0.094f});
    for (float side : {-1.f, 1.f}) {
        part.Add(shapes::Cylinder(0.0048f, 0.0048f, 0.0155f, 0.0008f, 16), Finish::Chrome, {side * 0.008f, 0, 0.05f});
    }
    return part.Model("Crimper head");
}

ModelData CrimperHandle(float side) {
    Part part;
    Grip(part, side, 0.13f, side < 0 ? Finish::Red : Finish::Blue);
    return part.Model(side < 0 ? "Left handle" : "Right handle");
}

// A wire end of 1.5 mm2 flexible wire, in the space of the end's object: the wire leaves upwards, into the wire's
// body at y 0.014, and its tip points down. The jacket is 3.2 mm thick, the copper 1.6 mm. The jacket parts carry a
// single material that the wire's colour replaces; the metal parts bring their own.
constexpr float jacketRadius = 0.0016f, coreRadius = 0.0008f, jacketTop = 0.014f;
constexpr float cutTip = -0.006f;   ///< Where a wire cut off the reel ends.
constexpr float stripped = 0.004f;  ///< Where the jacket ends once 10 mm are stripped.

/// The jacket from `from` up to the body, open around the copper at its cut.
ModelData Jacket(float from) {
    Part part;
    part.Add(shapes::Lathe(std::vector<Vec2>{{coreRadius, from},
                                             {jacketRadius - 0.0002f, from},
                                             {jacketRadius, from + 0.0003f},
                                             {jacketRadius, jacketTop},
                                             {0, jacketTop}},
                           20),
             Finish::Insulation);
    return part.Model("Jacket");
}

/// The copper seen at the face of a fresh cut.
ModelData CutFace() {
    Part part;
    part.Add(shapes::Cylinder(coreRadius + 0.00002f, coreRadius + 0.00002f, 0.002f, 0.0001f, 16), Finish::Copper,
             {0, cutTip + 0.001f, 0});
    return part.Model("Cut face");
}

/// Seven strands twisted about the axis, from inside the jacket to the tip, spreading a little where they end.
ModelData Strands() {
    Part part;
    constexpr float strand = 0.00029f, lay = 0.00056f, top = stripped + 0.0015f;
    part.Add(shapes::Cylinder(strand, strand, top - cutTip, 0.00008f, 8), Finish::Copper, {0, (top + cutTip) / 2, 0});
    for (int each = 0; each < 6; ++each) {
        std::vector<Vec3> path;
        for (int step = 0; step <= 8; ++step) {
            const float y = top + (cutTip - top) * static_cast<float>(step) / 8;
            const float turn = 60.f * static_cast<float>(each) + 360.f * (top - y) / 0.018f;  // One turn in 18 mm.
            const float spread = lay + 0.00018f * std::max(0.f, (cutTip + 0.003f - y) / 0.003f);
            path.push_back(Quat::AngleAxis(turn, Vec3::up) * Vec3{spread, y, 0});
        }
        part.Add(shapes::Tube(path, strand, strand, false, 6), Finish::Copper);
    }
    return part.Model("Strands");
}

/// The ferrule's collar over the jacket's end, and its sleeve over the strands: 14 mm, to the tip at y -0.0065.
/// Crimped, the sleeve is pressed square.
ModelData Ferrule(bool crimped) {
    Part part;
    part.Add(shapes::Lathe(std::vector<Vec2>{{0.0011f, 0.0015f},
                                             {0.0015f, 0.0015f},
                                             {0.0021f, 0.0058f},
                                             {0.0021f, 0.0075f},
                                             {0.0017f, 0.0075f},
                                             {0.0017f, 0.003f},
                                             {0.0011f, 0.0022f}},
                           24),
             Finish::Collar);
    if (crimped) {
        part.Add(shapes::Cylinder(0.00105f, 0.00105f, 0.0012f, 0, 16), Finish::Tin, {0, 0.0009f, 0});
        part.Add(shapes::RoundedBox({0.0022f, 0.0068f, 0.0022f}, 0.0004f), Finish::Tin, {0, -0.0031f, 0});
    } else {
        part.Add(shapes::Cylinder(0.00105f, 0.00105f, 0.008f, 0.0001f, 16), Finish::Tin, {0, -0.0025f, 0});
    }
    return part.Model(crimped ? "Crimped ferrule" : "Ferrule");
}

}  // namespace

Jobs HandToolJobs(const std::filesystem::path& folder) {
    // The stripping pliers' handles are turned in the scene so that their local z stands upright: (-90, 0, 0) on
    // the left, (90, 0, 0) on the right.
    const std::pair<std::string, std::function<ModelData()>> parts[] = {
        {"screwdriver", Screwdriver},
        {"drill-body", DrillBody},
        {"drill-chuck", DrillChuck},
        {"cutter-grips", CutterGrips},
        {"cutter-blade-left", [] { return CutterBlade(-1); }},
        {"cutter-blade-right", [] { return CutterBlade(1); }},
        {"stripper-head", StripperHead},
        {"stripper-handle-left", [] { return StripperHandle(-1, Quat::Euler(-90, 0, 0)); }},
        {"stripper-handle-right", [] { return StripperHandle(1, Quat::Euler(90, 0, 0)); }},
        {"crimper-head", CrimperHead},
        {"crimper-handle-left", [] { return CrimperHandle(-1); }},
        {"crimper-handle-right", [] { return CrimperHandle(1); }},
        {"wire-jacket-whole", [] { return Jacket(cutTip); }},
        {"wire-jacket-stripped", [] { return Jacket(stripped); }},
        {"wire-cut-face", CutFace},
        {"wire-strands", Strands},
        {"wire-ferrule", [] { return Ferrule(false); }},
        {"wire-ferrule-crimped", [] { return Ferrule(true); }},
    };
    Jobs jobs;
    for (const auto& [name, make] : parts)
        jobs.emplace_back([=] { WriteFile(folder / (name + ".glb"), WriteGlb(make())); });
    return jobs;
}

}  // namespace tools
