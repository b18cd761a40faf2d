#include "engine/render/gl/Painter.h"

namespace engine::gl {
namespace {

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

void WriteColor(bool on) {
    glColorMask(on, on, on, on);
}

FrameBlock::PackedLamp Pack(const Lamp& lamp) {
    Vec4 cone{0, 0, 0, 1};
    if (lamp.coneAngle < 360) {
        const float outer = std::cos(Radians(lamp.coneAngle * 0.5f));
        const float inner = std::cos(Radians(lamp.coneAngle * 0.3f));
        cone = ToVec4(-lamp.direction, -outer) * (1 / std::max(inner - outer, 1e-4f));
    }
    return {ToVec4(lamp.position, 1 / (lamp.range * lamp.range)), lamp.color, cone};
}

void SetStencil(Shader::Stencil stencil) {
    Switch(GL_STENCIL_TEST, stencil != Shader::Stencil::Ignore);
    const bool marks = stencil == Shader::Stencil::MarkOnly;
    glStencilFunc(marks ? GL_ALWAYS : GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, marks ? GL_REPLACE : GL_KEEP);
    WriteColor(!marks);
}

/// The fixed-function state of one draw, packed so that two draws compare at a glance.
uint32_t StateOf(const Batch& batch, Painter::Pass pass, bool blended) {
    const Material& material = *batch.material;
    const bool anySide = material.IsDoubleSided() || batch.mesh->facesCamera || pass == Painter::Pass::Overlay;
    const bool culled = !anySide && pass != Painter::Pass::Shadow;
    const bool depthOnly = pass == Painter::Pass::Shadow || pass == Painter::Pass::Depth;
    return uint32_t(culled) | uint32_t(batch.mirrored) << 1 | uint32_t(pass != Painter::Pass::Overlay) << 2 |
           uint32_t(blended) << 3 | uint32_t(material.GetBlend() == Material::Blend::Additive) << 4 |
           uint32_t(depthOnly) << 5 | uint32_t(batch.shader->stencil) << 6 |
           (uint32_t(int(material.GetDepthTest()) - int(DepthTest::Never)) << 8) | 1u << 16;
}

void SetState(uint32_t state) {
    const auto bit = [state](int at) { return (state >> at & 1) != 0; };
    Switch(GL_CULL_FACE, bit(0));
    glFrontFace(bit(1) ? GL_CCW : GL_CW);
    Switch(GL_DEPTH_TEST, bit(2));
    glDepthFunc(GL_NEVER + GLenum(state >> 8 & 0xff));
    glDepthMask(!bit(3));
    Switch(GL_BLEND, bit(3));
    if (bit(4))
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    SetStencil(Shader::Stencil(state >> 6 & 3));
    if (bit(5)) WriteColor(false);  // Also over a picture.
}

void SetScreenState(bool depthTested, bool blended) {
    glDisable(GL_CULL_FACE);
    Switch(GL_DEPTH_TEST, depthTested);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    Switch(GL_BLEND, blended);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    SetStencil(Shader::Stencil::Ignore);
}

}  // namespace

FrameBlock::FrameBlock(const View& view)
    : viewProjection(view.ViewProjection()),
      projection(view.projection),
      eye(ToVec4(view.pose.position, view.projection[2][3])),
      right(ToVec4(view.pose.rotation * Vec3::right, 0)),
      up(ToVec4(view.pose.rotation * Vec3::up, 0)),
      forward(ToVec4(view.pose.rotation * Vec3::forward, 0)),
      fade(view.fade) {
    const Lighting& light = view.lighting;
    toSun = ToVec4(light.toSun, 0);
    sunColor = light.sunColor;
    skyColor = light.skyColor;
    horizonColor = light.horizonColor;
    groundColor = light.groundColor;
    haze = light.hazeColor.WithAlpha(light.hazeDistance > 0 ? 1 / light.hazeDistance : 0);
    screen = {0, 0, light.exposure, light.occlusion};
    std::ranges::transform(light.lamps, lamps, Pack);
}

Painter::Painter(bool software) : assets(instanceBuffer, software) {
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &boneAlignment);
    boneAlignment = std::max<GLint>(boneAlignment, 16);
    // Every target keeps its top row first, like images, and holds colours that the shaders encoded.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_DITHER);
}

void Painter::SetList(const DrawList& list) {
    usedProgram = nullptr;
    usedState = 0;
    lastAsked = {};
    boundLayout = 0;
    glNamedBufferData(instanceBuffer, GLsizeiptr(list.instances.size() * sizeof(Instance)), list.instances.data(),
                      GL_STREAM_DRAW);
    // One upload for all skinned batches of every pass: a buffer of its own for each draw would be allocated anew.
    boneOffsets.clear();
    boneBytes.clear();
    for (const auto* batches : {&list.opaque, &list.depthOnly, &list.blended, &list.sharp}) {
        for (const Batch& batch : *batches) {
            if (batch.bones.empty() || !boneOffsets.try_emplace(batch.bones.data(), boneBytes.size()).second) continue;
            const auto* bytes = reinterpret_cast<const std::byte*>(batch.bones.data());
            boneBytes.insert(boneBytes.end(), bytes, bytes + batch.bones.size_bytes());
            boneBytes.resize((boneBytes.size() + boneAlignment - 1) / boneAlignment * boneAlignment);
        }
    }
    if (boneOffsets.empty()) return;
    // Each range is bound at the block's whole size, so the last one needs room behind it.
    boneBytes.resize(boneBytes.size() + Mesh::maxBones * sizeof(Mat4));
    glNamedBufferData(boneBuffer, GLsizeiptr(boneBytes.size()), boneBytes.data(), GL_STREAM_DRAW);
}

void Painter::SetFrame(const FrameBlock& frame) {
    usedProgram = nullptr;
    usedState = 0;
    glNamedBufferData(frameBuffer, sizeof frame, &frame, GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameBuffer);
}

void Painter::Draw(const Batch& batch, Pass pass, unsigned lighting) {
    const uint32_t count = pass == Pass::Shadow ? batch.count : batch.visibleCount;
    if (count == 0) return;
    const bool blended = batch.blended;
    unsigned variants = blended ? (lighting & ~variant::Occlusion) | variant::Blended : lighting;
    if (pass == Pass::Shadow || pass == Pass::Depth) variants = variant::DepthOnly;
    if (batch.material->GetBlend() == Material::Blend::Cutout) variants |= variant::Cutout;
    if (batch.mesh->facesCamera) variants |= variant::Facing;
    // Shadows keep the whole body; what the camera sees of it, depth included, leaves out the cut.
    if (batch.cutsNear && pass != Pass::Shadow) variants |= variant::NearCut;
    if (!batch.bones.empty()) variants |= variant::Skinned;
    // Within a list, the batches of one material follow each other, and neither shader nor material changes.
    if (batch.shader != lastAsked.shader || batch.material != lastAsked.material || variants != lastAsked.variants)
        lastAsked = {batch.shader, batch.material, variants, &programs.For(*batch.shader, *batch.material, variants)};
    const Program& program = *lastAsked.program;
    // Batches of one material follow each other within a pass, and nothing changes it between them.
    if (&program != usedProgram || batch.material != usedMaterial) {
        usedProgram = program.Use(batch.material, assets) ? &program : nullptr;
        usedMaterial = batch.material;
        if (!usedProgram) return;
    }

    if (!batch.bones.empty()) BindBones(batch.bones);
    // Draws of one pass mostly share their state, and every call into a driver costs.
    if (const uint32_t state = StateOf(batch, pass, blended); state != usedState) {
        SetState(state);
        usedState = state;
    }
    // Binding a vertex array, even the bound one, makes the driver check its arrays again at the next draw.
    if (const GLuint layout = assets.VertexArrayOf(*batch.mesh); layout != boundLayout) {
        glBindVertexArray(layout);
        boundLayout = layout;
    }
    // OpenGL takes the offset into the bound index buffer as a pointer.
    const auto* firstIndex = reinterpret_cast<const void*>(  // NOLINT(performance-no-int-to-ptr)
        batch.part.firstIndex * sizeof(uint32_t));
    glDrawElementsInstancedBaseInstance(GL_TRIANGLES, GLsizei(batch.part.indexCount), GL_UNSIGNED_INT, firstIndex,
                                        GLsizei(count), batch.firstInstance);
    ++drawCalls.meshes;
}

void Painter::BindBones(std::span<const Mat4> bones) {
    glBindBufferRange(GL_UNIFORM_BUFFER, 1, boneBuffer, boneOffsets.at(bones.data()), Mesh::maxBones * sizeof(Mat4));
}

void Painter::DrawSky(const Shader& shader, const Material& material) {
    usedProgram = nullptr;
    usedState = 0;
    SetScreenState(true, false);
    if (programs.For(shader, material, variant::WholeScreen).Use(&material, assets)) DrawTriangle();
}

void Painter::DrawScreen(const std::string& fragment, bool blended) {
    usedProgram = nullptr;
    usedState = 0;
    SetScreenState(false, blended);
    if (programs.ForPass(fragment).Use(nullptr, assets)) DrawTriangle();
}

void Painter::Clear(Color color) {
    usedState = 0;
    WriteColor(true);
    glDepthMask(GL_TRUE);
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Painter::DrawTriangle() {
    glBindVertexArray(noVertices);
    boundLayout = noVertices;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls.fullScreen;
}

}  // namespace engine::gl
