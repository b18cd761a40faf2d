#pragma once

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/Assets.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

/// The ways in which one shader is compiled. Bits.
namespace variant {
constexpr unsigned Skinned = 1, Facing = 2, Cutout = 4, Blended = 8, Shadows = 16, Occlusion = 32, DepthOnly = 64,
                   WholeScreen = 128, NearCut = 512;
/// Cheaper filtering, for a software rasteriser.
constexpr unsigned Thrifty = 256;

/// A loop of fixed length is unrolled, which a software rasteriser needs. Counts go in pairs to keep variants few.
constexpr unsigned firstLampBit = 10;
constexpr unsigned Lamps(std::size_t count) {
    return static_cast<unsigned>(count + count % 2) << firstLampBit;
}
}  // namespace variant

class Program {
public:
    /// A program that does not compile logs why and then draws nothing.
    Program(const std::string& name, const std::string& vertex, const std::string& fragment);

    /// Makes it current, with its uniforms and textures taken from `material`. False if it is broken.
    bool Use(const Material* material, Assets& assets) const;

private:
    struct Uniform {
        std::string name;
        GLenum type = 0;
        GLint location = 0;
        GLuint textureUnit = 0;
        Mat4 initial;
    };

    void FindUniforms();
    static void Apply(const Uniform& uniform, const Material::Value* value, Assets& assets);

    ProgramObject program;
    std::vector<Uniform> uniforms;
};

/// Compiles each variant of a shader when it is first drawn.
class Programs {
public:
    const Program& For(const Shader& shader, const Material& material, unsigned variants);
    /// One of the device's own whole-screen passes.
    const Program& ForPass(const std::string& fragment);

private:
    /// What a draw asks for, found without writing out the program's defines: the shader's name, the variants and
    /// the names of the material's textures, which are compared on each hit.
    struct Recent {
        std::string shader;
        unsigned variants = 0;
        std::vector<std::string> textures;
        const Program* program = nullptr;
    };

    static bool HasTextures(const Material& material, const std::vector<std::string>& names);

    std::unordered_map<std::string, Program> compiled;
    std::unordered_map<std::string, Program> passes;
    std::unordered_map<const Material*, std::vector<Recent>> recent;
};

}  // namespace engine::gl
