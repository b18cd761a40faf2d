/*
 * Builds, splits, inverts and transposes 4x4 matrices held as four columns. Composing stores the
 * three rotated axes, each times its scale, and then the position; decomposing reads the same
 * columns back and leaves the rotation to `Quat::Look`.
 */
#include "engine/core/math/Matrix.h"

namespace engine {
namespace {

Vec4 Extend(Vec3 v, float w) {
    return {v.x, v.y, v.z, w};
}

}  // namespace

Mat4 Mat4::Compose(Vec3 position, Quat rotation, Vec3 scale) {
    const auto [x, y, z, w] = rotation;
    return {{Vec4{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0} * scale.x,
             Vec4{2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0} * scale.y,
             Vec4{2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0} * scale.z,
             Extend(position, 1)}};
}

void Mat4::Decompose(Vec3& position, Quat& rotation, Vec3& scale) const {
    const Vec3 right = columns[0].XYZ(), up = columns[1].XYZ(), forward = columns[2].XYZ();
    position = Translation();
    // Lengths cannot show a mirroring, so the sign comes from the axes: unmirrored, Cross(up,
    // forward) points along right.
    scale = {right.Length() * Sign(Dot(right, Cross(up, forward))), up.Length(), forward.Length()};
    // Only y and z are divided by, so a zero x scale still yields the rotation.
    rotation = scale.y > 0 && scale.z > 0 ? Quat::Look(forward / scale.z, up / scale.y) : Quat::identity;
}

Mat4 Mat4::Inverse() const {
    const Vec3 a = columns[0].XYZ(), b = columns[1].XYZ(), c = columns[2].XYZ(), d = columns[3].XYZ();
    const float x = columns[0].w, y = columns[1].w, z = columns[2].w, w = columns[3].w;
    // The cross products of column pairs serve both the determinant and the cofactors below.
    const Vec3 s = Cross(a, b), t = Cross(c, d), u = a * y - b * x, v = c * w - d * z;
    const float determinant = Dot(s, v) + Dot(t, u);
    // Zero, subnormal, infinite and NaN determinants all give a scale of 0 here, which avoids
    // dividing by them.
    const float scale = std::isnormal(determinant) ? 1 / determinant : 0;
    // These are the rows of the inverse, but `Mat4` is filled by columns, hence the transposition.
    const Mat4 rows{{Extend(Cross(b, v) + t * y, -Dot(b, t)) * scale, Extend(Cross(v, a) - t * x, Dot(a, t)) * scale,
                     Extend(Cross(d, u) + s * w, -Dot(d, s)) * scale, Extend(Cross(u, c) - s * z, Dot(c, s)) * scale}};
    return rows.Transposed();
}

Mat4 Mat4::Transposed() const {
    Mat4 result;
    for (int i = 0; i < 4; ++i) result[i] = {columns[0][i], columns[1][i], columns[2][i], columns[3][i]};
    return result;
}

}  // namespace engine
