/*
 * Stores a material's properties in one sorted map of variants and keeps the values derived from
 * it current. A change to a single property passes through `Set`, which refreshes either the
 * cached linear colours and surface numbers or the batch key; the setters of shader, blend and
 * sidedness rebuild the key as well. The `Describe` helpers expose the same map twice, as one map
 * per value type and as short named fields, and both write through `Set`.
 */
#include "engine/render/Material.h"

#include "engine/render/frame/Hash.h"

namespace engine {
namespace {

struct DefaultMaterials {
    DefaultMaterials() {
        lit->name = "Default";
        unlit->name = "Default unlit";
        unlit->SetBlend(Material::Blend::Transparent);
        unlit->SetDoubleSided(true);
    }

    Shared<Material> lit = std::make_shared<Material>(shaders::Lit, Color{0.75f, 0.75f, 0.75f});
    Shared<Material> unlit = std::make_shared<Material>(shaders::Unlit);
};

template <class T>
T ValueOr(const Material::Value* value, T otherwise) {
    // `get_if` gives null for a null pointer as well as for another type, so a missing property
    // and one of the wrong type both yield `otherwise`.
    const T* found = std::get_if<T>(value);
    return found ? *found : otherwise;
}

/// A short field for one property of the built-in shaders. `initial` is the shader's own default.
template <class T>
void DescribeOne(Type<Material>& type, std::string_view field, std::string_view name, T initial) {
    // The lambdas keep `name` as a view, so its text must outlive the type, as the `property`
    // constants do.
    const auto get = [name, initial](Material& self) { return ValueOr(self.Find(name), initial); };
    type.Property(field, get, [name, get](Material& self, const T& value) {
        // Writing back a default adds no entry: 0.6 for an unset "_Roughness" leaves the map as it
        // was.
        if (value != get(self)) self.Set(name, value);
    });
}

/// Every property of one kind, by the names that the shader gives them.
template <class T>
void DescribeAll(Type<Material>& type, std::string_view field) {
    using Map = std::map<std::string, T>;
    const auto get = [](Material& self) {
        Map values;
        for (const auto& [name, value] : self.Properties()) {
            if (const T* found = std::get_if<T>(&value)) values[name] = *found;
        }
        return values;
    };
    // Adds and overwrites only; properties that `values` does not name stay.
    type.Property(field, get, [](Material& self, const Map& values) {
        for (const auto& [name, value] : values) self.Set(name, value);
    });
}

// Textures count by address, so two with equal pixels still keep their materials apart. Other
// values mix in the variant's index, which tells a `Vec4` from a `Color` with the same four
// numbers.
std::uint64_t HashOfValue(const Material::Value& value) {
    if (const auto* texture = std::get_if<Shared<Texture>>(&value)) return HashOfAddress(texture->get());
    return Mix(value.index(), std::visit([](const auto& numbers) { return HashOf(numbers); }, value));
}

}  // namespace

void Material::Describe(Type<Material>& type) {
    type.Property("shader", &Material::ShaderName, &Material::SetShader);
    type.Property("blend", &Material::GetBlend, &Material::SetBlend);
    type.Property("doubleSided", &Material::IsDoubleSided, &Material::SetDoubleSided);
    DescribeAll<float>(type, "floats");
    DescribeAll<Color>(type, "colors");
    DescribeAll<Vec4>(type, "vectors");
    DescribeAll<Shared<Texture>>(type, "textures");
    DescribeOne(type, "color", property::color, Color::white);
    DescribeOne(type, "metallic", property::metallic, 0.f);
    // The 0.6 recurs in `Set` and in the initial `surface`. Change all three together, or an unset
    // roughness reads differently here and in `Surface`.
    DescribeOne(type, "roughness", property::roughness, 0.6f);
    DescribeOne(type, "emission", property::emission, Color::black);
    DescribeOne(type, "emissionStrength", property::emissionStrength, 1.f);
    DescribeOne(type, "normalScale", property::normalScale, 1.f);
    DescribeOne(type, "alphaCutoff", property::alphaCutoff, 0.5f);
    DescribeOne(type, "texture", property::mainTexture, Shared<Texture>());
    DescribeOne(type, "normalTexture", property::normalTexture, Shared<Texture>());
    DescribeOne(type, "metalRoughTexture", property::metalRoughTexture, Shared<Texture>());
    DescribeOne(type, "emissionTexture", property::emissionTexture, Shared<Texture>());
    DescribeOne(type, "occlusionTexture", property::occlusionTexture, Shared<Texture>());
    type.Property("tiling", &Material::Tiling, &Material::SetTiling);
    type.Property("offset", &Material::Offset, &Material::SetOffset);
    type.Property("depthTest", &Material::GetDepthTest, &Material::SetDepthTest);
}

// `SetColor` refreshes only the linear colour, so the first key has to be built explicitly.
Material::Material(std::string shader, Color color) : shader(std::move(shader)) {
    SetColor(color);
    UpdateBatchKey();
}

const Shared<Material>& Material::Default() {
    return Service<DefaultMaterials>().lit;
}

const Shared<Material>& Material::DefaultUnlit() {
    return Service<DefaultMaterials>().unlit;
}

// Assigning the map bypasses `Set`, so each cached value must be copied beside it; a new cached
// member belongs here too. The textures themselves stay shared with the source.
Shared<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>(shader);
    copy->name = name + " (Instance)";
    copy->batchKey = batchKey;
    copy->linearColor = linearColor;
    copy->linearEmission = linearEmission;
    copy->surface = surface;
    copy->blend = blend;
    copy->doubleSided = doubleSided;
    copy->properties = properties;
    return copy;
}

void Material::SetShader(std::string name) {
    shader = std::move(name);
    UpdateBatchKey();
}

void Material::SetBlend(Blend value) {
    blend = value;
    UpdateBatchKey();
}

void Material::SetDoubleSided(bool value) {
    doubleSided = value;
    UpdateBatchKey();
}

// The test is stored as a float. Numbers outside `Never` to `Always`, NaN included, give
// `LessOrEqual`; a fraction within that range is cut off.
DepthTest Material::GetDepthTest() const {
    const float test = GetFloat(property::depthTest);
    const bool known = test >= float(DepthTest::Never) && test <= float(DepthTest::Always);
    return known ? DepthTest(int(test)) : DepthTest::LessOrEqual;
}

Color Material::GetColor(std::string_view name) const {
    return ValueOr(Find(name), name == property::emission ? Color::black : Color::white);
}

float Material::GetFloat(std::string_view name) const {
    return ValueOr(Find(name), 0.f);
}

Vec4 Material::GetVector(std::string_view name) const {
    return ValueOr(Find(name), Vec4());
}

Shared<Texture> Material::GetTexture(std::string_view name) const {
    return ValueOr(Find(name), Shared<Texture>());
}

void Material::SetDepthTest(DepthTest test) {
    if (test != GetDepthTest()) SetFloat(property::depthTest, static_cast<float>(test));
}

// An explicit (1, 1) would enter the batch key although it looks the same as no entry, and would
// split draw calls. The comparison keeps it out of the map.
void Material::SetTiling(Vec2 value) {
    if (value != Tiling()) SetVector(property::tiling, {value.x, value.y});
}

void Material::SetOffset(Vec2 value) {
    if (value != Offset()) SetVector(property::offset, {value.x, value.y});
}

Vec2 Material::Tiling() const {
    // Falls back to 1 and not to the zero of `GetVector`, which would read every texture at a
    // single point.
    return ValueOr(Find(property::tiling), Vec4{1, 1}).XYZ().XY();
}

Vec2 Material::Offset() const {
    return GetVector(property::offset).XYZ().XY();
}

const Material::Value* Material::Find(std::string_view name) const {
    const auto found = properties.find(name);
    return found == properties.end() ? nullptr : &found->second;
}

// Properties that this material has and `start` lacks are left alone. `this` may be `start` or
// `end`, since each pair of values is read before `Set` overwrites it.
void Material::Lerp(const Material& start, const Material& end, float t) {
    SetShader(start.shader);
    SetBlend(start.blend);
    t = Clamp01(t);
    for (const auto& [name, value] : start.properties) {
        const Value* other = end.Find(name);
        Value mixed = value;
        // A name that holds different types in the two materials keeps `start`'s value, as
        // textures and matrices do. Floats of 0.2 and 0.6 at `t` = 0.25 give 0.3.
        if (other && other->index() == value.index()) {
            if (const auto* number = std::get_if<float>(&value))
                mixed = engine::Lerp(*number, std::get<float>(*other), t);
            if (const auto* color = std::get_if<Color>(&value))
                mixed = engine::Lerp(*color, std::get<Color>(*other), t);
            if (const auto* vector = std::get_if<Vec4>(&value)) {
                const Vec4 to = std::get<Vec4>(*other);
                mixed = Vec4{engine::Lerp(vector->x, to.x, t), engine::Lerp(vector->y, to.y, t),
                             engine::Lerp(vector->z, to.z, t), engine::Lerp(vector->w, to.w, t)};
            }
        }
        Set(name, std::move(mixed));
    }
}

void Material::Set(std::string_view name, Value value) {
    // Variants are equal only if their types match too, so a float of 0 is stored and not taken
    // for a null texture.
    if (value == Value(Shared<Texture>())) {
        properties.erase(std::string(name));
    } else {
        properties.insert_or_assign(std::string(name), std::move(value));
    }
    // The four names handled here must be those that `UpdateBatchKey` skips. One added only here
    // would leave the key stale; one added only there would let materials that differ in it share
    // a key.
    if (name == property::color) {
        linearColor = GetColor(name).ToLinear();
    } else if (name == property::emission) {
        linearEmission = GetColor(name).ToLinear();
    } else if (name == property::metallic || name == property::roughness) {
        surface = {ValueOr(Find(property::metallic), 0.f), ValueOr(Find(property::roughness), 0.6f), 0, 0};
    } else {
        UpdateBatchKey();
    }
}

void Material::UpdateBatchKey() {
    const std::hash<std::string> hashOfText;
    // Gives each pair of blend and sidedness its own number: `Transparent` is 2, so it yields 4,
    // or 5 when double-sided. The map below is sorted, so the order in which properties were set
    // does not matter.
    batchKey = Mix(hashOfText(shader), static_cast<std::uint64_t>(blend) * 2 + doubleSided);
    for (const auto& [name, value] : properties) {
        if (name == property::color || name == property::emission || name == property::metallic ||
            name == property::roughness)
            continue;
        batchKey = Mix(Mix(batchKey, hashOfText(name)), HashOfValue(value));
    }
}

}  // namespace engine
