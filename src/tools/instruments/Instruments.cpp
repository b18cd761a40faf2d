#include "tools/instruments/Instruments.h"

#include <map>

#include "engine/core/storage/Files.h"
#include "tools/model/GlbWriter.h"
#include "tools/model/sculpt/Field.h"

namespace tools {
namespace {

/// A model of one mesh whose parts are its materials.
class Kit {
public:
    int Material(std::string name, uint32_t colour, float roughness, float metallic = 0) {
        const Vec3 c = Rgb(colour);
        materials.push_back(
            {.name = std::move(name), .color = {c.x, c.y, c.z}, .metallic = metallic, .roughness = roughness});
        surfaces.emplace_back();
        return static_cast<int>(materials.size()) - 1;
    }

    void Add(int material, const Surface& surface, Vec3 at = {}, Quat rotation = Quat::identity) {
        surfaces[material].Append(surface, at, rotation);
    }
    void Box(int material, Vec3 size, float radius, Vec3 at) {
        Add(material, shapes::RoundedBox(size, std::min(radius, std::min({size.x, size.y, size.z}) / 2)), at);
    }
    /// A disc or peg whose axis points along -z, out of the front.
    void Peg(int material, float radius, float height, Vec3 at, float bevel = 0.0006f) {
        Add(material, shapes::Cylinder(radius, radius, height, bevel, 28), at, Quat::Euler(90, 0, 0));
    }
    /// A socket whose axis points down.
    void Jack(int rim, int hole, Vec3 at) {
        Add(rim, shapes::Cylinder(0.0055f, 0.0055f, 0.008f, 0.001f, 20), at);
        Add(hole, shapes::Cylinder(0.0028f, 0.0028f, 0.0084f, 0, 14), at);
    }

    ModelData Model(const std::string& name) const {
        ModelData model{.nodes = {{.name = name, .mesh = 0}}, .meshes = {{.name = name}}, .materials = materials};
        for (std::size_t i = 0; i < surfaces.size(); ++i) {
            if (!surfaces[i].indices.empty()) AddPart(model.meshes[0], surfaces[i], static_cast<int>(i));
        }
        return model;
    }

private:
    std::vector<ModelData::Material> materials;
    std::vector<Surface> surfaces;
};

std::vector<Vec2> Outline(std::initializer_list<Vec2> points, float rounding) {
    const std::vector<Vec2> corners(points);
    return shapes::RoundCorners(corners, rounding, true);
}

/// The two-pole tester's main unit: a yellow shell that narrows towards the top, grey soft grips on its flanks, a
/// black face behind the window and the lamps, and the two lead sockets underneath. 70 x 240 x 35 mm.
ModelData TwoPoleTester() {
    Kit kit;
    const int shell = kit.Material("Shell", 0xf2c230, 0.5f), grip = kit.Material("Grip", 0x4a4d52, 0.85f),
              face = kit.Material("Face", 0x1d1f22, 0.4f), rim = kit.Material("Rim", 0x2a2c30, 0.6f),
              hole = kit.Material("Hole", 0x050505, 0.9f);
    const auto body = Outline(
        {{-0.035f, -0.12f}, {0.035f, -0.12f}, {0.035f, 0.082f}, {0.018f, 0.12f}, {-0.018f, 0.12f}, {-0.035f, 0.082f}},
        0.012f);
    kit.Add(shell, shapes::Extrusion(body, 0.03f, 0.004f));
    for (float side : {-1.f, 1.f}) {
        kit.Box(grip, {0.008f, 0.17f, 0.033f}, 0.004f, {side * 0.0335f, -0.03f, 0});
        for (int rib = 0; rib < 7; ++rib)
            kit.Box(grip, {0.003f, 0.006f, 0.028f}, 0.0012f, {side * 0.0385f, -0.095f + 0.022f * rib, 0});
    }
    kit.Box(face, {0.06f, 0.15f, 0.003f}, 0.005f, {0, 0.03f, -0.0155f});
    kit.Box(rim, {0.062f, 0.058f, 0.004f}, 0.004f, {0, 0.075f, -0.0165f});
    // The tip holder on top, where the fixed probe sits when the tester is stowed.
    kit.Peg(grip, 0.009f, 0.02f, {0, 0.118f, 0.002f});
    kit.Box(grip, {0.04f, 0.012f, 0.03f}, 0.005f, {0, -0.117f, 0});
    for (float x : {-0.02f, 0.02f}) kit.Jack(rim, hole, {x, -0.124f, -0.004f});
    return kit.Model("Two-pole tester");
}

struct Housing {
    Vec3 size;
    uint32_t shell, holster, panel;
    float screenX, screenY;
    Vec2 screen;
    std::vector<float> jacks;  ///< x of each lead socket along the bottom.
    std::optional<Vec2> selector;
};

/// A handheld tester in a rubber holster: a dark housing, bumpers on its corners and a band round its edge, a face
/// plate with the screen's bezel, the selector's scale ring and the lead sockets on the lower edge.
ModelData Tester(const std::string& name, const Housing& housing) {
    Kit kit;
    const int shell = kit.Material("Housing", housing.shell, 0.55f),
              holster = kit.Material("Holster", housing.holster, 0.8f),
              panel = kit.Material("Face plate", housing.panel, 0.45f), bezel = kit.Material("Bezel", 0x111214, 0.3f),
              scale = kit.Material("Scale", 0xd8dadd, 0.5f), hole = kit.Material("Hole", 0x050505, 0.9f),
              metal = kit.Material("Contact", 0xb9bdc2, 0.3f, 0.9f);
    const Vec3 half = housing.size / 2;
    kit.Box(shell, housing.size - Vec3{0.01f, 0.01f, 0.01f}, 0.012f, {});
    // The holster: a band round the edge, thicker bumpers on the corners, a ridge round the face.
    kit.Box(holster, {housing.size.x + 0.004f, 0.016f, housing.size.z + 0.002f}, 0.007f, {0, half.y - 0.006f, 0.001f});
    kit.Box(holster, {housing.size.x + 0.004f, 0.016f, housing.size.z + 0.002f}, 0.007f, {0, -half.y + 0.006f, 0.001f});
    for (float side : {-1.f, 1.f}) {
        kit.Box(holster, {0.016f, housing.size.y, housing.size.z + 0.002f}, 0.007f,
                {side * (half.x - 0.006f), 0, 0.001f});
        for (float up : {-1.f, 1.f})
            kit.Box(holster, {0.042f, 0.042f, housing.size.z + 0.008f}, 0.016f,
                    {side * (half.x - 0.015f), up * (half.y - 0.015f), 0.002f});
        // Lugs of the carrying strap.
        kit.Box(holster, {0.012f, 0.03f, 0.02f}, 0.005f, {side * (half.x + 0.004f), 0.02f, 0.012f});
    }
    // The stand that holds it tilted on the bench.
    kit.Box(holster, {housing.size.x * 0.7f, 0.012f, 0.06f}, 0.005f, {0, -half.y + 0.012f, half.z + 0.022f});
    kit.Box(panel, {housing.size.x - 0.034f, housing.size.y - 0.03f, 0.004f}, 0.008f, {0, 0, -half.z + 0.0035f});
    kit.Box(bezel, {housing.screen.x + 0.014f, housing.screen.y + 0.014f, 0.003f}, 0.006f,
            {housing.screenX, housing.screenY, -half.z + 0.0005f});
    if (housing.selector) {
        const Vec3 centre{housing.selector->x, housing.selector->y, -half.z - 0.0002f};
        kit.Add(scale, shapes::Torus(0.031f, 0.0012f, 48), centre, Quat::Euler(90, 0, 0));
        kit.Peg(bezel, 0.027f, 0.003f, centre);
        for (int tick = 0; tick < 11; ++tick) {
            const Quat turn = Quat::Euler(0, 0, -135 + 27.f * static_cast<float>(tick));
            kit.Add(scale, shapes::RoundedBox({0.0016f, 0.006f, 0.001f}, 0.0004f),
                    centre + turn * Vec3{0, 0.036f, -0.0005f}, turn);
        }
    }
    for (float x : housing.jacks) {
        kit.Add(holster, shapes::Cylinder(0.0075f, 0.0075f, 0.014f, 0.002f, 24), {x, -half.y - 0.002f, -0.012f});
        kit.Add(hole, shapes::Cylinder(0.0035f, 0.0035f, 0.0144f, 0, 16), {x, -half.y - 0.002f, -0.012f});
        kit.Add(metal, shapes::Cylinder(0.0012f, 0.0012f, 0.0146f, 0, 10), {x, -half.y - 0.002f, -0.012f});
    }
    return kit.Model(name);
}

/// Switchgear for a top-hat rail: a housing with the stepped front of modular devices, the lever window, the
/// terminal screws top and bottom and a label field. `modules` of 18 mm; 90 mm tall.
ModelData RailDevice(const std::string& name, int modules, uint32_t accent) {
    Kit kit;
    const int shell = kit.Material("Housing", 0xf3f3f1, 0.55f), dark = kit.Material("Window", 0x2a2c30, 0.6f),
              label = kit.Material("Label", accent, 0.5f), screw = kit.Material("Screw", 0xb9bdc2, 0.3f, 0.9f);
    const float width = 0.018f * static_cast<float>(modules) - 0.001f;
    kit.Box(shell, {width, 0.09f, 0.044f}, 0.002f, {0, 0, 0.022f});
    kit.Box(shell, {width, 0.045f, 0.018f}, 0.002f, {0, 0, -0.008f});
    kit.Box(dark, {width - 0.006f, 0.03f, 0.002f}, 0.002f, {0, 0, -0.017f});
    kit.Box(label, {width - 0.006f, 0.008f, 0.0015f}, 0.0008f, {0, 0.03f, -0.0005f});
    for (int module = 0; module < modules; ++module) {
        const float x = -width / 2 + 0.009f + 0.018f * static_cast<float>(module);
        for (float y : {-0.036f, 0.036f}) {
            kit.Peg(screw, 0.0032f, 0.002f, {x, y, -0.0002f});
            kit.Box(dark, {0.0045f, 0.0008f, 0.0008f}, 0.0002f, {x, y, -0.0013f});
        }
    }
    return kit.Model(name);
}

/// A surface-mounted protective-contact socket on a trainer board's square plate: round cover, the recess with its two
/// holes and its earthing clips. The board's measuring jacks sit on the cover.
ModelData Socket() {
    Kit kit;
    const int shell = kit.Material("Cover", 0xf3f3f1, 0.5f), recess = kit.Material("Recess", 0xe3e2de, 0.6f),
              clip = kit.Material("Clip", 0xb9bdc2, 0.3f, 0.9f), hole = kit.Material("Hole", 0x1a1a1a, 0.9f);
    kit.Box(shell, {0.12f, 0.12f, 0.03f}, 0.01f, {0, 0, 0});
    kit.Peg(shell, 0.052f, 0.005f, {0, 0, -0.0165f});
    kit.Peg(recess, 0.02f, 0.0015f, {0, 0, -0.0195f});
    for (float x : {-0.0095f, 0.0095f}) kit.Peg(hole, 0.0024f, 0.0006f, {x, 0, -0.0204f});
    for (float y : {-0.018f, 0.018f}) kit.Box(clip, {0.007f, 0.0018f, 0.003f}, 0.0005f, {0, y, -0.0198f});
    return kit.Model("Socket");
}

/// A measuring lead's probe, 14 cm: the steel tip, its insulating sleeve with 4 mm left bare, the finger guard, the
/// grip with soft rings and the boot where the cable leaves. The tip is at the origin; the probe lies along -z.
ModelData Lead(const std::string& name, uint32_t colour, uint32_t rings) {
    Kit kit;
    const int body = kit.Material("Insulation", colour, 0.45f), soft = kit.Material("Rings", rings, 0.8f),
              steel = kit.Material("Tip", 0xc9cdd2, 0.25f, 0.95f);
    const Quat along = Quat::Euler(90, 0, 0);  // The lathe's y becomes z.
    const std::vector<Vec2> shell{{0, -0.136f},        {0.0032f, -0.136f},  {0.0042f, -0.126f},  {0.0056f, -0.114f},
                                  {0.0074f, -0.109f},  {0.0079f, -0.08f},   {0.0076f, -0.045f},  {0.0068f, -0.033f},
                                  {0.0068f, -0.0295f}, {0.0122f, -0.0285f}, {0.0126f, -0.026f},  {0.0104f, -0.0242f},
                                  {0.0034f, -0.0232f}, {0.003f, -0.009f},   {0.0022f, -0.0045f}, {0, -0.0045f}};
    kit.Add(body, shapes::Lathe(shell, 36), {}, along);
    const std::vector<Vec2> tip{{0, -0.011f}, {0.00105f, -0.011f}, {0.00105f, -0.0028f}, {0.00015f, 0}, {0, 0}};
    kit.Add(steel, shapes::Lathe(tip, 18), {}, along);
    for (int ring = 0; ring < 6; ++ring) {
        const float z = -0.05f - 0.01f * static_cast<float>(ring);
        kit.Add(soft, shapes::Torus(0.0077f, 0.0011f, 32), {0, 0, z}, along);
    }
    return kit.Model(name);
}

/// A protective-contact mains plug: the round body with its grip and boot, the two 4.8 mm pins 19 mm apart and the
/// earthing strips top and bottom. The front face lies 4 mm behind the origin; the pins point along +z from it.
ModelData MainsPlug() {
    Kit kit;
    const int body = kit.Material("Body", 0x1d1e20, 0.55f), grip = kit.Material("Grip", 0x3a3c40, 0.85f),
              steel = kit.Material("Pins", 0xc9cdd2, 0.25f, 0.95f);
    const Quat along = Quat::Euler(-90, 0, 0);  // The lathe's y becomes -z: its bottom is the pins' side.
    const std::vector<Vec2> shell{{0, 0.004f},       {0.0165f, 0.004f}, {0.0186f, 0.0065f}, {0.0192f, 0.014f},
                                  {0.0185f, 0.036f}, {0.0155f, 0.044f}, {0.0085f, 0.05f},   {0.0062f, 0.062f},
                                  {0.0046f, 0.075f}, {0, 0.075f}};
    kit.Add(body, shapes::Lathe(shell, 40), {}, along);
    for (int ring = 0; ring < 3; ++ring) {
        kit.Add(grip, shapes::Torus(0.0187f, 0.0012f, 40), {0, 0, -0.02f - 0.006f * static_cast<float>(ring)}, along);
    }
    for (float x : {-0.0095f, 0.0095f}) {
        const std::vector<Vec2> pin{
            {0, -0.005f}, {0.0024f, -0.005f}, {0.0024f, 0.0125f}, {0.0016f, 0.0145f}, {0, 0.0145f}};
        kit.Add(steel, shapes::Lathe(pin, 18), {x, 0, 0}, Quat::Euler(90, 0, 0));
    }
    for (float y : {-0.0191f, 0.0191f}) kit.Box(steel, {0.007f, 0.0012f, 0.013f}, 0.0004f, {0, y, -0.0115f});
    return kit.Model("Mains plug");
}

}  // namespace

Jobs InstrumentJobs(const std::filesystem::path& folder) {
    const auto write = [folder](std::string name, std::function<ModelData()> model) {
        return [folder, name, model] { WriteFile(folder / (name + ".glb"), WriteGlb(model())); };
    };
    return {
        write("two-pole-tester", TwoPoleTester),
        write("installation-tester",
              [] {
                  return Tester("Installation tester", {.size = {0.26f, 0.18f, 0.07f},
                                                        .shell = 0x2b2e33,
                                                        .holster = 0xe0542a,
                                                        .panel = 0x3a3e45,
                                                        .screenX = -0.04f,
                                                        .screenY = 0.02f,
                                                        .screen = {0.128f, 0.088f},
                                                        .jacks = {-0.09f, -0.03f, 0.03f},
                                                        .selector = Vec2{0.085f, 0.03f}});
              }),
        write("sample-tester",
              [] {
                  return Tester("Sample-mode tester", {.size = {0.25f, 0.17f, 0.065f},
                                                       .shell = 0x3a3e45,
                                                       .holster = 0x2f62c8,
                                                       .panel = 0x2b2e33,
                                                       .screenX = -0.02f,
                                                       .screenY = 0.02f,
                                                       .screen = {0.13f, 0.085f},
                                                       .jacks = {-0.08f, -0.02f, 0.04f}});
              }),
        write("main-switch", [] { return RailDevice("Main switch", 3, 0xd23b2a); }),
        write("circuit-breaker", [] { return RailDevice("Circuit breaker", 1, 0x2f62c8); }),
        write("rcd", [] { return RailDevice("Residual-current device", 2, 0xf2c230); }),
        write("socket", Socket),
        write("lead-red", [] { return Lead("Red lead", 0xc8302a, 0x2b2d31); }),
        write("lead-black", [] { return Lead("Black lead", 0x1e1f22, 0x55585e); }),
        write("lead-blue", [] { return Lead("Blue lead", 0x2f6fd0, 0x2b2d31); }),
        write("lead-green", [] { return Lead("Earth lead", 0x2f9a48, 0xf2d21b); }),
        write("mains-plug", MainsPlug),
    };
}

}  // namespace tools
