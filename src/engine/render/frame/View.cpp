/*
 * Derives the six planes of a view's frustum from its matrix and builds the projections such a
 * matrix starts from, which look along positive z and map depth to 0 to 1.
 */
#include "engine/render/frame/View.h"

namespace engine {

Frustum::Frustum(const Mat4& viewProjection) {
    // Clip space keeps x between -w and w, so the fourth row plus or minus another gives a plane;
    // near is the third row alone, as z starts at 0.
    const Mat4 rows = viewProjection.Transposed();
    const Vec4 planes[] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                           rows[3] - rows[1], rows[2],           rows[3] - rows[2]};
    for (size_t i = 0; i < std::size(planes); ++i) {
        x[i] = planes[i].x;
        y[i] = planes[i].y;
        z[i] = planes[i].z;
        w[i] = planes[i].w;
    }
}

Mat4 View::ViewProjection() const {
    const Pose inverse = pose.Inverse();
    return projection * Mat4::Compose(inverse.position, inverse.rotation);
}

Mat4 PerspectiveProjection(const FieldOfView& field, float nearClip, float farClip) {
    const float width = field.right - field.left;
    const float height = field.up - field.down;
    const float depth = farClip / (farClip - nearClip);
    Mat4 projection;
    projection[0][0] = 2 / width;
    projection[1][1] = 2 / height;
    // With near 1 and far 3, depth is 1.5: z 1 gives 0, and z 3 gives 3, which w 3 turns into 1.
    projection[2] = {-(field.right + field.left) / width, -(field.up + field.down) / height, depth, 1};
    projection[3] = {0, 0, -nearClip * depth, 0};
    return projection;
}

Mat4 OrthographicProjection(Vec3 min, Vec3 max) {
    const Vec3 size = max - min;
    Mat4 projection;
    projection[0][0] = 2 / size.x;
    projection[1][1] = 2 / size.y;
    projection[2][2] = 1 / size.z;
    projection[3] = {-(max.x + min.x) / size.x, -(max.y + min.y) / size.y, -min.z / size.z, 1};
    return projection;
}

}  // namespace engine
