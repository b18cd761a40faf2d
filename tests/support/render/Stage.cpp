/*
 * Sets up a small scene for drawing tests and reads pixels back from it. The constructor adds two
 * generated meshes to the content and a camera; `Place` adds objects that use the meshes by name,
 * and `At` finds the pixel that shows a point.
 */
#include "support/render/Stage.h"

namespace engine {
namespace {

std::string MeshOfFaces(std::initializer_list<Vec3> normals, float distance) {
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<int> indices;
    for (const Vec3 normal : normals) {
        // A face that points up or down cannot use `up` to fix its roll, since that is parallel to
        // its direction.
        const Quat facing = Quat::Look(-normal, normal.y == 0 ? Vec3::up : Vec3::forward);
        // Each face has four corners of its own, so the second one gets the indices 4, 5, 6, 4, 6,
        // 7.
        for (const int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<int>(positions.size()) + corner);
        for (const Vec2 uv : {Vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
            positions.push_back(facing * Vec3{uv.x - 0.5f, 0.5f - uv.y, -distance});
            uvs.push_back(uv);
        }
    }
    const Json mesh = Json::Members{
        {"type", "Mesh"}, {"positions", ToJson(positions)}, {"uvs", ToJson(uvs)}, {"indices", ToJson(indices)}};
    return mesh.Dump();
}

}  // namespace

Stage::Stage() : TestEngine(RegisterRender), graphics(UseTestGraphics()) {
    graphics.SetScreenSize(size, size);
    AddFile("quad.jsonc", MeshOfFaces({Vec3::back}, 0));
    AddFile("cube.jsonc",
            MeshOfFaces({Vec3::back, Vec3::forward, Vec3::left, Vec3::right, Vec3::up, Vec3::down}, 0.5f));
    camera = Add(R"({"name": "Camera", "position": [0, 0, -2],
                     "Camera": {"fieldOfView": 53.13, "clear": "Color", "background": "#000"}})")
                 ->GetComponent<Camera>();
}

Ref<MeshRenderer> Stage::Place(std::string_view mesh, std::string_view material, std::string_view more) {
    return Add(fmt::format(R"({{"name": "{0}", "MeshRenderer": {{"mesh": "{0}", "material": {1}}}, {2}}})", mesh,
                           material, more))
        ->GetComponent<MeshRenderer>();
}

Pixel Stage::At(Vec3 point) {
    const Image picture = Picture();
    const Vec3 screen = camera->WorldToScreen(point);
    // Screen y counts from the bottom, rows from the top: at height 64, y = 10.7 is row 64 - 1 -
    // 10 = 53.
    return picture.At(static_cast<int>(screen.x), picture.height - 1 - static_cast<int>(screen.y));
}

}  // namespace engine
