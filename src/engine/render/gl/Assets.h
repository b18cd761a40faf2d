#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Objects.h"

#include <unordered_map>

namespace engine::gl {

/// The device's copies of meshes and textures, uploaded when first drawn or changed.
class Assets {
public:
    /// The vertex arrays read per-instance data from `instances`.
    Assets(GLuint instances, bool software);

    GLuint VertexArrayOf(const Mesh& mesh);
    /// White for null.
    GLuint TextureOf(const Texture* texture);
    /// Frees the copies of assets that no longer exist.
    void Sweep();

private:
    struct MeshCopy {
        uint64_t revision = 0;
        BufferObject vertices, indices;
        VertexArrayObject layout;
    };
    struct TextureCopy {
        uint64_t revision = 0;
        TextureObject texture;
        int width = 0, height = 0, levels = 0;  ///< Pixels.
        GLenum format = 0;
    };

    void Upload(const Mesh& mesh, MeshCopy& copy) const;
    void Upload(const Texture& texture, TextureCopy& copy) const;
    void MakeMipmaps(const Texture& texture, const TextureCopy& copy) const;
    void ApplySampling(const Texture& texture, const TextureCopy& copy) const;

    GLuint instances;
    bool software;
    TextureObject white;
    std::unordered_map<Ref<const Mesh>, MeshCopy> meshes;
    std::unordered_map<Ref<const Texture>, TextureCopy> textures;
};

}  // namespace engine::gl
