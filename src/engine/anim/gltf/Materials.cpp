/*
 * Turns the document's materials into model materials, together with the textures they use.
 * ReadMaterials runs one MaterialReader over the whole list, and that reader's cache lets
 * materials share decoded textures. Materials refer to textures by index into model.textures, with
 * ModelData::none where there is none. The document's budget is charged for each material and each
 * decoded image.
 */
#include <map>

#include "engine/anim/gltf/Document.h"

namespace engine::gltf {
namespace {

class MaterialReader {
public:
    MaterialReader(Document& document, ModelData& model) : document(document), model(model) {}

    ModelData::Material Read(const Json& source) {
        const Json& extensions = source["extensions"];
        // An absent or unknown alpha mode ends up as Opaque further down.
        const std::string alpha = Name(source["alphaMode"]);
        using enum ModelData::Material::Alpha;
        ModelData::Material material{
            .name = Name(source["name"], "Material"),
            .emission = FromLinear(Vector(source["emissiveFactor"], 3, {0, 0, 0, 1})),
            .normalScale = Number(source["normalTexture"]["scale"], 1),
            .emissionStrength = Number(extensions["KHR_materials_emissive_strength"]["emissiveStrength"], 1),
            .alphaCutoff = Number(source["alphaCutoff"], 0.5f),
            .normalTexture = Texture(source["normalTexture"]),
            .occlusionTexture = Texture(source["occlusionTexture"]),
            .emissionTexture = Texture(source["emissiveTexture"]),
            .alpha = alpha == "MASK"    ? Cutout
                     : alpha == "BLEND" ? Blend
                                        : Opaque,
            .doubleSided = source["doubleSided"] == Json(true),
            .unlit = extensions.Find("KHR_materials_unlit") != nullptr,
        };
        const Json& surface = source["pbrMetallicRoughness"];
        // Specular-glossiness is only a fallback: a material that also has pbrMetallicRoughness is
        // read from that instead.
        if (const Json* glossy = extensions.Find("KHR_materials_pbrSpecularGlossiness"); glossy && surface.IsNull()) {
            ReadColor((*glossy)["diffuseFactor"], (*glossy)["diffuseTexture"], material);
            // Glossiness is roughness turned round, so a factor of 0.3 gives a roughness of 0.7.
            material.roughness = Clamp01(1 - Number((*glossy)["glossinessFactor"], 1));
        } else {
            ReadColor(surface["baseColorFactor"], surface["baseColorTexture"], material);
            material.metallic = Clamp01(Number(surface["metallicFactor"], 1));
            material.roughness = Clamp01(Number(surface["roughnessFactor"], 1));
            material.metalRoughTexture = Texture(surface["metallicRoughnessTexture"]);
        }
        return material;
    }

private:
    void ReadColor(const Json& factor, const Json& texture, ModelData::Material& material) {
        material.color = FromLinear(Vector(factor, 4, {1, 1, 1, 1}));
        material.colorTexture = Texture(texture);
        const Json& transform = texture["extensions"]["KHR_texture_transform"];
        material.tiling = Vector(transform["scale"], 2, {1, 1}).XYZ().XY();
        material.offset = Vector(transform["offset"], 2, {}).XYZ().XY();
    }

    /// Decodes each image once for each way it is sampled, and only if a material uses it.
    int Texture(const Json& use) {
        if (use.IsNull()) return ModelData::none;
        const Json& texture = document.Get("textures", use.At("index"));
        // A texture without a plain source, or a use that asks for another UV set than 0, counts
        // as no texture. The mesh reader keeps only TEXCOORD_0, so other sets would have no
        // coordinates.
        if (!texture.Find("source") || Size(use["texCoord"]) != 0) return ModelData::none;
        const Json& sampler =
            texture.Find("sampler") ? document.Get("samplers", texture["sampler"]) : texture["sampler"];
        using enum ModelData::Texture::Wrap;
        // wrapS decides for both directions, and any value but these two repeats.
        const auto wrap = Size(sampler["wrapS"]) == 33071 ? Clamp : Size(sampler["wrapS"]) == 33648 ? Mirror : Repeat;
        const bool smooth = Size(sampler["magFilter"]) != 9728;

        // The value is the index the new texture is about to get, so it must be taken before the
        // push below. An existing entry keeps its older index.
        const auto [entry, added] =
            decoded.try_emplace({document.Index("images", texture["source"]), wrap, smooth}, model.textures.size());
        if (added) {
            model.textures.push_back(
                {DecodeImage(document.ImageBytes(document.Get("images", texture["source"])), FileGamma::Ignore), wrap,
                 smooth});
            document.Spend(model.textures.back().image.pixels.size());
        }
        return entry->second;
    }

    Document& document;
    ModelData& model;
    // From image, wrap and smoothness to the index in model.textures. Two textures that name the
    // same image with equal sampling share one entry.
    std::map<std::tuple<std::size_t, ModelData::Texture::Wrap, bool>, int> decoded;
};

}  // namespace

// Adds exactly one material for each in the document, in the same order, because mesh parts store
// the document's own material indices.
void ReadMaterials(Document& document, ModelData& model) {
    MaterialReader reader(document, model);
    for (const Json& material : document.List("materials")) {
        // A flat charge, so that even a long list of empty materials uses up the budget.
        document.Spend(4096);
        model.materials.push_back(reader.Read(material));
    }
}

}  // namespace engine::gltf
