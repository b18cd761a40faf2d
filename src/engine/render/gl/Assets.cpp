/*
 * Keeps a copy of each drawn mesh and texture on the device and hands out its vertex array or
 * texture name. A lookup compares the revision stored with the copy to that of the asset and
 * uploads again only if they differ. A mesh goes into one vertex buffer with a fixed attribute per
 * channel, beside the shared buffer of instances. A texture goes up by changed rows, then gets its
 * mipmaps and sampling. The maps are keyed by references to the assets, by which Sweep finds the
 * copies whose asset is gone.
 */
#include "engine/render/gl/Assets.h"

#include "engine/render/frame/DrawList.h"

#include <bit>

namespace engine::gl {
namespace {

// Mesh channels take attributes 0 to 9, instance data those from here on.
constexpr GLuint firstInstanceAttribute = 10;

struct Channel {
    const void* data;
    size_t count;
    GLsizei stride;
    GLint components;
    GLenum type;
};

template <class T>
Channel Floats(const std::vector<T>& values) {
    return {values.data(), values.size(), sizeof(T), sizeof(T) / sizeof(float), GL_FLOAT};
}

/// In the order of the vertex shader's attribute locations.
std::array<Channel, firstInstanceAttribute> ChannelsOf(const Mesh& mesh) {
    return {Floats(mesh.positions),
            Floats(mesh.normals),
            Floats(mesh.uvs),
            Floats(mesh.colors),
            Floats(mesh.extras[0]),
            Floats(mesh.extras[1]),
            Floats(mesh.extras[2]),
            Floats(mesh.smoothNormals),
            Channel{mesh.joints.data(), mesh.joints.size(), sizeof(Mesh::Joints), 4, GL_UNSIGNED_SHORT},
            Floats(mesh.weights)};
}

void ReadInstances(GLuint layout, GLuint instances) {
    constexpr GLuint binding = firstInstanceAttribute;
    glVertexArrayVertexBuffer(layout, binding, instances, 0, sizeof(Instance));
    // A divisor of 1 moves on by one Instance per copy instead of per vertex. Its six groups of
    // four floats fill attributes 10 to 15.
    glVertexArrayBindingDivisor(layout, binding, 1);
    for (GLuint i = 0; i < sizeof(Instance) / sizeof(Vec4); ++i) {
        glEnableVertexArrayAttrib(layout, firstInstanceAttribute + i);
        glVertexArrayAttribFormat(layout, firstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, i * sizeof(Vec4));
        glVertexArrayAttribBinding(layout, firstInstanceAttribute + i, binding);
    }
}

GLint WrapMode(Texture::Wrap wrap) {
    switch (wrap) {
    case Texture::Wrap::Clamp: return GL_CLAMP_TO_EDGE;
    case Texture::Wrap::Mirror: return GL_MIRRORED_REPEAT;
    case Texture::Wrap::Repeat: break;
    }
    return GL_REPEAT;
}

}  // namespace

Assets::Assets(GLuint instances, bool software)
    : instances(instances), software(software), white(NewTexture(GL_RGBA8, 1, 1)) {
    const uint32_t opaqueWhite = 0xffffffff;
    glClearTexImage(white, 0, GL_RGBA, GL_UNSIGNED_BYTE, &opaqueWhite);
    // What a shader reads from a channel that the mesh lacks.
    for (GLuint i = 0; i < firstInstanceAttribute; ++i) glVertexAttrib4f(i, 0, 0, 0, 0);
    // Attribute 3 holds the colours, which default to white instead of zero. These values belong
    // to the context, not to a vertex array, so setting them once is enough.
    glVertexAttrib4f(3, 1, 1, 1, 1);
}

GLuint Assets::VertexArrayOf(const Mesh& mesh) {
    MeshCopy& copy = meshes[&mesh];
    // A new entry has revision 0, so a mesh at any other revision is uploaded on first use. Upload
    // still reads the old revision, which is why it is replaced only afterwards.
    if (copy.revision != mesh.Revision()) {
        Upload(mesh, copy);
        copy.revision = mesh.Revision();
    }
    return copy.layout;
}

GLuint Assets::TextureOf(const Texture* texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return white;
    TextureCopy& copy = textures[texture];
    if (copy.revision != texture->Revision()) {
        Upload(*texture, copy);
        copy.revision = texture->Revision();
    }
    return copy.texture;
}

void Assets::Sweep() {
    const auto orphaned = [](const auto& entry) { return !entry.first; };
    std::erase_if(meshes, orphaned);
    std::erase_if(textures, orphaned);
}

void Assets::Upload(const Mesh& mesh, MeshCopy& copy) const {
    if (copy.layout == 0) {
        copy.vertices = NewBuffer();
        copy.indices = NewBuffer();
        copy.layout = NewVertexArray();
        ReadInstances(copy.layout, instances);
    }
    // A mesh that is uploaded a second time is likely to change again.
    const GLenum usage = copy.revision == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    const auto channels = ChannelsOf(mesh);
    GLsizeiptr size = 0;
    for (const Channel& channel : channels) size += GLsizeiptr(channel.count) * channel.stride;
    // One allocation holds the channels one after another, and the null pointer leaves it to be
    // filled below. Channels skipped there count too, so the size is an upper bound.
    glNamedBufferData(copy.vertices, size, nullptr, usage);

    GLintptr offset = 0;
    for (GLuint i = 0; i < channels.size(); ++i) {
        const Channel& channel = channels[i];
        // A channel without exactly one value per position is switched off, and the shader then
        // reads the constant set in the constructor.
        if (channel.count != mesh.positions.size()) {
            glDisableVertexArrayAttrib(copy.layout, i);
            continue;
        }
        const GLsizeiptr bytes = GLsizeiptr(channel.count) * channel.stride;
        glNamedBufferSubData(copy.vertices, offset, bytes, channel.data);
        glVertexArrayVertexBuffer(copy.layout, i, copy.vertices, offset, channel.stride);
        // Integers are not normalised, so joint 7 reaches the shader as 7.0.
        glVertexArrayAttribFormat(copy.layout, i, channel.components, channel.type, GL_FALSE, 0);
        glEnableVertexArrayAttrib(copy.layout, i);
        offset += bytes;
    }
    glNamedBufferData(copy.indices, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), usage);
    glVertexArrayElementBuffer(copy.layout, copy.indices);
}

void Assets::Upload(const Texture& texture, TextureCopy& copy) const {
    const int width = texture.Width(), height = texture.Height();
    const Texture::Sampling& sampling = texture.GetSampling();
    // Down to a single pixel: 300 by 200 has a bit width of 9, for levels 300, 150, 75, 37, 18, 9,
    // 4, 2 and 1 wide.
    const int levels = sampling.mipmaps ? int(std::bit_width(unsigned(std::max(width, height)))) : 1;
    const GLenum format = sampling.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    const bool fresh = copy.width != width || copy.height != height || copy.levels != levels || copy.format != format;
    if (fresh) copy = {0, NewTexture(format, width, height, levels), width, height, levels, format};

    const Image& image = texture.Pixels();
    if (!image.pixels.empty()) {
        // Only rows changed since the last upload are sent, except to a new texture, which has no
        // contents yet. The pointer skips the rows before them: 2560 bytes for row 10 at a width
        // of 64.
        const Texture::Rows rows = fresh ? Texture::Rows{0, height} : texture.RowsChangedSince(copy.revision);
        glTextureSubImage2D(copy.texture, 0, 0, rows.first, width, rows.count, GL_RGBA, GL_UNSIGNED_BYTE,
                            image.pixels.data() + size_t(rows.first) * width * 4);
    } else if (fresh) {
        // Without pixels the contents may come from drawing, so only a new texture is cleared, to
        // zeros.
        glClearTexImage(copy.texture, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    if (levels > 1) MakeMipmaps(texture, copy);
    ApplySampling(texture, copy);
}

void Assets::MakeMipmaps(const Texture& texture, const TextureCopy& copy) const {
    const Image& image = texture.Pixels();
    // A software driver makes mipmaps by drawing, and compiles a program for that per format: several times slower
    // than halving the picture here.
    if (!software || image.pixels.empty()) {
        // Contents drawn on the device have no pixels here to halve, so the driver must do it.
        glGenerateTextureMipmap(copy.texture);
        return;
    }
    Image level = image.Halved(texture.GetSampling().srgb);
    for (int i = 1; i < copy.levels; ++i) {
        glTextureSubImage2D(copy.texture, i, 0, 0, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            level.pixels.data());
        if (i + 1 < copy.levels) level = level.Halved(texture.GetSampling().srgb);
    }
}

void Assets::ApplySampling(const Texture& texture, const TextureCopy& copy) const {
    const Texture::Sampling& sampling = texture.GetSampling();
    const GLint magnify = sampling.smooth ? GL_LINEAR : GL_NEAREST;
    glTextureParameteri(copy.texture, GL_TEXTURE_MAG_FILTER, magnify);
    glTextureParameteri(copy.texture, GL_TEXTURE_MIN_FILTER, copy.levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : magnify);
    glTextureParameteri(copy.texture, GL_TEXTURE_WRAP_S, WrapMode(sampling.wrap));
    glTextureParameteri(copy.texture, GL_TEXTURE_WRAP_T, WrapMode(sampling.wrap));
    if (copy.levels > 1 && !software && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glTextureParameterf(copy.texture, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8);
}

}  // namespace engine::gl
