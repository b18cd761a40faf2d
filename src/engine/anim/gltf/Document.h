#pragma once

#include <deque>
#include <optional>
#include <span>

#include "engine/anim/model/ModelData.h"

namespace engine::gltf {

/// The numbers of an accessor, element after element.
struct Numbers {
    std::size_t Count() const { return values.size() / width; }
    float At(std::size_t element, std::size_t component) const { return values[element * width + component]; }
    /// Missing components read as zero.
    Vec4 Vector(std::size_t element) const;

    std::size_t width = 1;  ///< Numbers per element.
    std::vector<float> values;
};

/// A glTF file's JSON and buffers. Every access is checked and fails with an `Error`.
class Document {
public:
    /// `bytes` must outlive the document.
    Document(std::string_view bytes, const std::string& name);

    const Json& Root() const { return root; }
    /// The top-level list of that name; empty if there is none.
    std::span<const Json> List(std::string_view name) const { return Elements(root[name]); }
    /// `index` as a valid place in a top-level list.
    std::size_t Index(std::string_view list, const Json& index) const;
    const Json& Get(std::string_view list, const Json& index) const { return List(list)[Index(list, index)]; }

    /// All numbers are finite, and each element has `minWidth` to `maxWidth` of them.
    Numbers Accessor(const Json& index, std::size_t minWidth, std::size_t maxWidth);
    /// The bytes of an image, valid as long as the document.
    std::string_view ImageBytes(const Json& image);

    /// Counts memory against the model's allowance. A small file can ask for the same data again and again.
    void Spend(std::size_t bytes);

    static std::span<const Json> Elements(const Json& list);

private:
    std::string_view View(const Json& index) const;
    std::string_view Embedded(const Json& uri);
    void ApplySparse(const Json& accessor, Numbers& numbers);

    Json root;
    std::vector<std::optional<std::string_view>> buffers;  ///< Empty for a buffer without data.
    std::deque<std::string> decoded;
    std::size_t allowance = 512 << 20;  ///< Bytes that the model may still take.
};

// Optional members: a missing one gives the fallback, one of the wrong kind fails.
float Number(const Json& value, float fallback);
std::size_t Size(const Json& value, std::size_t fallback = 0);
std::string Name(const Json& value, std::string fallback = "");
/// An array of exactly `count` numbers, at most four.
Vec4 Vector(const Json& value, std::size_t count, Vec4 fallback);
Color FromLinear(Vec4 color);

ModelData::Mesh ReadMesh(Document& document, const Json& mesh);
/// Fills `materials` and `textures`.
void ReadMaterials(Document& document, ModelData& model);

}  // namespace engine::gltf
