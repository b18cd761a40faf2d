#pragma once

#include <array>

#include "engine/core/math/Quat.h"

namespace engine {

/// Column-major, for column vectors; 16 floats in a row, as graphics interfaces take them.
struct Mat4 {
    std::array<Vec4, 4> columns{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    /// Scales, then rotates, then moves.
    static Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale = Vec3::one);
    /// The reverse, for a matrix without shear. A mirroring goes into the x scale.
    void Decompose(Vec3& position, Quat& rotation, Vec3& scale) const;

    /// All zeros for a singular matrix.
    Mat4 Inverse() const;
    Mat4 Transposed() const;
    Vec3 Translation() const { return columns[3].XYZ(); }
    Vec3 TransformPoint(Vec3 p) const {
        return (columns[0] * p.x + columns[1] * p.y + columns[2] * p.z + columns[3]).XYZ();
    }
    Vec3 TransformVector(Vec3 v) const { return (columns[0] * v.x + columns[1] * v.y + columns[2] * v.z).XYZ(); }

    Vec4& operator[](int column) { return columns[column]; }
    const Vec4& operator[](int column) const { return columns[column]; }
    bool operator==(const Mat4&) const = default;
    Vec4 operator*(Vec4 v) const { return columns[0] * v.x + columns[1] * v.y + columns[2] * v.z + columns[3] * v.w; }
    Mat4 operator*(const Mat4& m) const { return {{*this * m[0], *this * m[1], *this * m[2], *this * m[3]}}; }
};

}  // namespace engine
