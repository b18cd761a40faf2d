#pragma once

#include <array>
#include <cstring>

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
    Vec4 operator*(Vec4 v) const {
        Vec4 product;
        Store(product, Times(v));
        return product;
    }
    Mat4 operator*(const Mat4& m) const {
        Mat4 product;
        for (int i = 0; i < 4; ++i) Store(product.columns[i], Times(m.columns[i]));
        return product;
    }

private:
    // Four floats side by side, which the compiler keeps in one register; the sums run in the same order as on Vec4.
    using Lanes = float __attribute__((vector_size(16)));
    static_assert(sizeof(Vec4) == sizeof(Lanes));

    static Lanes Load(const Vec4& v) {
        Lanes lanes;
        std::memcpy(&lanes, &v, sizeof lanes);
        return lanes;
    }
    static void Store(Vec4& v, Lanes lanes) { std::memcpy(&v, &lanes, sizeof lanes); }
    Lanes Times(Vec4 v) const {
        return Load(columns[0]) * v.x + Load(columns[1]) * v.y + Load(columns[2]) * v.z + Load(columns[3]) * v.w;
    }
};

}  // namespace engine
