#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/shapes/Surface.h"

// Meshes that content describes by their measures: "mesh": { "type": "BoxMesh", "size": [1, 0.04, 0.6] }.
namespace engine {

class Registry;

void RegisterShapes(Registry& registry);

/// For code: `MeshOf(shapes::Sphere(0.1f, 24))`.
Shared<Mesh> MeshOf(Surface surface);

class ShapeMesh : public Mesh {
private:
    void OnLoaded() final;
    virtual Surface Build() const = 0;
};

class BoxMesh : public ShapeMesh {
public:
    static void Describe(Type<BoxMesh>& type);

    Vec3 size = Vec3::one;  ///< Metres.
    float radius = 0;       ///< Of the edges.

private:
    Surface Build() const override { return shapes::RoundedBox(size, radius); }
};

class QuadMesh : public ShapeMesh {
public:
    static void Describe(Type<QuadMesh>& type);

    Vec2 size{1, 1};  ///< Metres.

private:
    Surface Build() const override { return shapes::Quad(size); }
};

class CylinderMesh : public ShapeMesh {
public:
    static void Describe(Type<CylinderMesh>& type);

    float radius = 0.5f, height = 1, bevel = 0;  ///< Metres.
    std::optional<float> topRadius;              ///< Makes a cone.
    int segments = 32;

private:
    Surface Build() const override {
        return shapes::Cylinder(radius, topRadius.value_or(radius), height, bevel, segments);
    }
};

class SphereMesh : public ShapeMesh {
public:
    static void Describe(Type<SphereMesh>& type);

    float radius = 0.5f;  ///< Metres.
    int segments = 32;

private:
    Surface Build() const override { return shapes::Sphere(radius, segments); }
};

class CapsuleMesh : public ShapeMesh {
public:
    static void Describe(Type<CapsuleMesh>& type);

    float radius = 0.5f, height = 2;  ///< Metres.
    int segments = 24;

private:
    Surface Build() const override { return shapes::Capsule(radius, height, segments); }
};

class TorusMesh : public ShapeMesh {
public:
    static void Describe(Type<TorusMesh>& type);

    float radius = 0.5f, tubeRadius = 0.1f;  ///< Metres.
    int segments = 40;

private:
    Surface Build() const override { return shapes::Torus(radius, tubeRadius, segments); }
};

class LatheMesh : public ShapeMesh {
public:
    static void Describe(Type<LatheMesh>& type);

    std::vector<Vec2> profile;
    float rounding = 0;  ///< Metres.
    int segments = 32;

private:
    Surface Build() const override { return shapes::Lathe(shapes::RoundCorners(profile, rounding, false), segments); }
};

class ExtrusionMesh : public ShapeMesh {
public:
    static void Describe(Type<ExtrusionMesh>& type);

    std::vector<Vec2> outline;
    float depth = 0.1f, bevel = 0, rounding = 0;  ///< Metres.

private:
    Surface Build() const override {
        return shapes::Extrusion(shapes::RoundCorners(outline, rounding, true), depth, bevel);
    }
};

class TubeMesh : public ShapeMesh {
public:
    static void Describe(Type<TubeMesh>& type);

    std::vector<Vec3> path;
    float radius = 0.01f, rounding = 0;  ///< Metres.
    std::optional<float> endRadius;
    bool closed = false;
    int segments = 10;

private:
    Surface Build() const override {
        return shapes::Tube(shapes::RoundCorners(path, rounding, closed), radius, endRadius.value_or(radius), closed,
                            segments);
    }
};

/// Several meshes as one, so that a whole piece of furniture is one object with one draw call for each material.
class MergedMesh : public Mesh {
public:
    struct Piece {
        static void Describe(Type<Piece>& type);

        Shared<Mesh> mesh;
        int material = 0;  ///< The place in the renderer's materials.
        Vec3 position, scale = Vec3::one;
        Quat rotation;
        int count = 1;  ///< Each copy is moved by `step` and turned by `turn` about the origin.
        Vec3 step;
        Quat turn;
        std::string mirror;  ///< Adds mirror images along these axes: "xz" makes four legs of one.
    };

    static void Describe(Type<MergedMesh>& type);

    std::vector<Piece> pieces;

private:
    void OnLoaded() override;
};

}  // namespace engine
