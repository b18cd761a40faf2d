/*
 * Builds GLSL sources from a shader, a material and a set of variant bits, compiles them, and
 * feeds a material's values to the program in use. A request first searches the programs lately
 * used with that material, then those compiled under a key of shader name, bits and defines, and
 * compiles only when both miss. Compiling lists the active uniforms with their starting values,
 * and making a program current walks that list. No program is erased from the caches here, so
 * references handed out stay good as long as the cache object lives.
 */
#include "engine/render/gl/Programs.h"

#include "engine/core/Log.h"
#include "engine/render/frame/View.h"
#include "engine/render/gl/Glsl.h"

#include <fmt/format.h>

namespace engine::gl {
namespace {

/// The device binds these itself, to the first texture units.
constexpr std::string_view deviceMaps[] = {"shadowMap", "occlusionMap", "occlusionDepths"};
// With three names in the list, material textures start at unit 3 and cannot displace the device's
// own maps.
constexpr GLuint firstMaterialUnit = std::size(deviceMaps);
constexpr std::size_t maxRecentMaterials = 8192;

// Compile status is not tested here: the log is added to `errors`, and a stage that failed makes
// the later link fail. Deleting the shader only marks it, since GL keeps it while it is attached
// to a program.
void Attach(GLuint program, GLenum stage, const std::string& source, std::string& errors) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    char log[2048] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    errors += log;
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

std::string Defines(const Material& material, unsigned variants) {
    constexpr const char* names[] = {"SKINNED", "FACING", "CUTOUT", "BLENDED", "SHADOWS", "OCCLUSION"};
    // Undoes the shift of `variant::Lamps`: three lamps are rounded up to 4 and stored as 4 << 10,
    // and 4 comes out again.
    std::string defines = fmt::format("#define LAMPS {}\n", variants >> variant::firstLampBit);
    // A name's position is its bit, so the order must match the constants in `variant`: 17 (1 +
    // 16) gives SKINNED and SHADOWS.
    for (unsigned bit = 0; bit < std::size(names); ++bit)
        if (variants & (1u << bit)) defines += fmt::format("#define {}\n", names[bit]);
    if (variants & variant::Thrifty) defines += "#define THRIFTY\n";
    if (variants & variant::NearCut) defines += "#define NEAR_CUT\n";
    // Leaving before the texture defines lets materials with different textures share one depth
    // program.
    if (variants & variant::DepthOnly) return defines;
    for (const auto& [name, value] : material.Properties())
        if (std::holds_alternative<Shared<Texture>>(value)) defines += fmt::format("#define HAS{}\n", name);
    return defines;
}

// GLSL wants `#version` ahead of any other code, so the defines follow it; they precede the common
// code so that they hold there too.
std::string Preamble(const std::string& defines) {
    return "#version 450 core\n" + defines + glsl::common;
}

// DISPLACED follows from the shader alone, so the cache key, which has the shader's name, need not
// mention it.
std::string VertexSource(const Shader& shader, const std::string& defines, unsigned variants) {
    if (variants & variant::WholeScreen) return Preamble(defines) + glsl::screenVertex;
    const char* displaced = shader.vertex.empty() ? "" : "#define DISPLACED\n";
    return Preamble(defines + displaced) + shader.vertex + "\n" + glsl::meshVertex;
}

std::string FragmentSource(const Shader& shader, const std::string& defines, unsigned variants) {
    const std::string head = Preamble(defines) + "VARYINGS(in)\n";
    return variants & variant::DepthOnly ? head + glsl::depthMain : head + shader.fragment + "\n" + glsl::colorMain;
}

// A float fills four components, so 0.5 reaches a vec3 uniform as (0.5, 0.5, 0.5). A null value or
// a texture matches no case and leaves `otherwise`.
Mat4 Numbers(const Material::Value* value, const Mat4& otherwise) {
    Mat4 numbers = otherwise;
    if (const auto* number = std::get_if<float>(value)) numbers[0] = {*number, *number, *number, *number};
    if (const auto* vector = std::get_if<Vec4>(value)) numbers[0] = *vector;
    if (const auto* color = std::get_if<Color>(value)) numbers[0] = ToVec4(color->ToLinear());
    if (const auto* matrix = std::get_if<Mat4>(value)) numbers = *matrix;
    return numbers;
}

}  // namespace

// The compilers' logs are shown only if linking fails. A broken program is reset to none, which
// `Use` tests for, and as the caches keep it, the error is logged once and not at each draw.
Program::Program(const std::string& name, const std::string& vertex, const std::string& fragment)
    : program(glCreateProgram()) {
    std::string errors;
    Attach(program, GL_VERTEX_SHADER, vertex, errors);
    Attach(program, GL_FRAGMENT_SHADER, fragment, errors);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
        FindUniforms();
        return;
    }
    char log[2048] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error("The shader \"{}\" does not compile: {}{}", name, errors, log);
    program = {};
}

// Members of uniform blocks have no location (-1) and are left out, as are the device's maps. The
// first 2D sampler left takes unit 3, the next unit 4.
void Program::FindUniforms() {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    GLuint nextUnit = firstMaterialUnit;
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        Uniform uniform;
        glGetActiveUniform(program, i, sizeof name, nullptr, &size, &uniform.type, name);
        uniform.name = name;
        uniform.location = glGetUniformLocation(program, name);
        if (uniform.location < 0 || std::ranges::count(deviceMaps, uniform.name) > 0) continue;
        if (uniform.type == GL_SAMPLER_2D) uniform.textureUnit = nextUnit++;
        // Just after linking, a uniform holds the value from its GLSL declaration. Keeping it lets
        // `Apply` restore it for a material without that property, which would otherwise inherit
        // the previous material's value.
        glGetnUniformfv(program, uniform.location, sizeof(Mat4), &uniform.initial[0][0]);
        uniforms.push_back(std::move(uniform));
    }
}

bool Program::Use(const Material* material, Assets& assets) const {
    if (program == 0) return false;
    glUseProgram(program);
    if (material)
        for (const Uniform& uniform : uniforms) Apply(uniform, material->Find(uniform.name), assets);
    return true;
}

// The uniform's type, not the value's, decides how many of the sixteen floats are sent. Integers
// are cut off, so 2.9 becomes 2.
void Program::Apply(const Uniform& uniform, const Material::Value* value, Assets& assets) {
    Mat4 numbers = Numbers(value, uniform.initial);
    const float* data = &numbers[0][0];
    switch (uniform.type) {
    case GL_BOOL:
    case GL_INT: return glUniform1i(uniform.location, int(*data));
    case GL_FLOAT: return glUniform1fv(uniform.location, 1, data);
    case GL_FLOAT_VEC2: return glUniform2fv(uniform.location, 1, data);
    case GL_FLOAT_VEC3: return glUniform3fv(uniform.location, 1, data);
    case GL_FLOAT_VEC4: return glUniform4fv(uniform.location, 1, data);
    case GL_FLOAT_MAT4: return glUniformMatrix4fv(uniform.location, 1, GL_FALSE, data);
    case GL_SAMPLER_2D: {
        const auto* texture = std::get_if<Shared<Texture>>(value);
        glBindTextureUnit(uniform.textureUnit, assets.TextureOf(texture ? texture->get() : nullptr));
        return glUniform1i(uniform.location, GLint(uniform.textureUnit));
    }
    default: return;
    }
}

// Walks both lists in step, so it relies on `Properties()` keeping the order in which `For`
// recorded the names. A texture too many fails inside the loop, one too few at the end.
bool Programs::HasTextures(const Material& material, const std::vector<std::string>& names) {
    auto name = names.begin();
    for (const auto& [property, value] : material.Properties()) {
        if (!std::holds_alternative<Shared<Texture>>(value)) continue;
        if (name == names.end() || *name != property) return false;
        ++name;
    }
    return name == names.end();
}

const Program& Programs::For(const Shader& shader, const Material& material, unsigned variants) {
    // Materials come and go, and a new one may take the address of an old one: each hit is checked whole, and the
    // addresses of those gone are forgotten now and then.
    if (recent.size() > maxRecentMaterials) recent.clear();
    // Taken after the clearing above, which would have left this reference dangling.
    std::vector<Recent>& seen = recent[&material];
    for (const Recent& each : seen)
        if (each.variants == variants && each.shader == shader.name && HasTextures(material, each.textures))
            return *each.program;

    const std::string defines = Defines(material, variants);
    const std::string key = fmt::format("{}\n{}\n{}", shader.name, variants, defines);
    auto found = compiled.find(key);
    if (found == compiled.end())
        found = compiled
                    .try_emplace(key, shader.name, VertexSource(shader, defines, variants),
                                 FragmentSource(shader, defines, variants))
                    .first;
    // Entries of an unordered map stay in place when it grows, so the pointer to the program
    // remains valid.
    Recent& made = seen.emplace_back(Recent{shader.name, variants, {}, &found->second});
    for (const auto& [property, value] : material.Properties())
        if (std::holds_alternative<Shared<Texture>>(value)) made.textures.push_back(property);
    return found->second;
}

// The source text itself is the key, so passes with equal text share one program.
const Program& Programs::ForPass(const std::string& fragment) {
    if (const auto found = passes.find(fragment); found != passes.end()) return found->second;
    return passes.try_emplace(fragment, "screen pass", Preamble("") + glsl::screenVertex, Preamble("") + fragment)
        .first->second;
}

}  // namespace engine::gl
