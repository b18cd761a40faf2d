#include "engine/render/FaceCamera.h"
#include "support/render/Stage.h"

namespace engine {
namespace {

// The camera of the stage stands at (0, 0, -2); a label is read looking along its +z.
TEST(FaceCamera, TurnsItsObjectAwayFromTheCameraUprightOrNot) {
    struct Case {
        Vec3 label, camera;
        bool upright;
        Vec3 forward;
    };
    for (const Case c :
         {Case{{2, 1, 0}, {0, 0, -2}, true, Vec3{1, 0, 1}.Normalized()},
          Case{{2, 1, 0}, {0, 0, -2}, false, Vec3{2, 1, 2}.Normalized()}, Case{{0, 0, 0}, {0, 0, 3}, true, {0, 0, -1}},
          Case{{0, 1, 0}, {0, 5, 0}, true, {0, 0, 1}}}) {  // Straight above: left as it is.
        Stage stage;
        stage.camera->Owner().SetPosition(c.camera);
        const auto label = stage.Add(fmt::format(R"({{ "position": [{}, {}, {}], "FaceCamera": {{ "upright": {} }} }})",
                                                 c.label.x, c.label.y, c.label.z, c.upright));
        stage.Step();
        const Vec3 forward = label->Rotation() * Vec3{0, 0, 1};
        EXPECT_LT((forward - c.forward).Length(), 1e-4f) << c.label.x << " " << c.camera.z << " " << c.upright;
        if (c.upright) EXPECT_LT((label->Rotation() * Vec3{0, 1, 0} - Vec3{0, 1, 0}).Length(), 1e-4f);
    }
}

}  // namespace
}  // namespace engine
