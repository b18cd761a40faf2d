/*
 * Opens a glTF model, as text or in its binary container, and hands out its JSON, image bytes and
 * accessor numbers. The constructor splits the container, parses the JSON and finds the data of
 * each buffer; later reads go from accessor to buffer view to buffer, and `Slice` checks the range
 * at each step. Numbers of any stored type come out as floats. Embedded data and accessors are
 * charged to one shared allowance before memory is taken for them.
 */
#include "engine/anim/gltf/Document.h"

#include <bit>
#include <cctype>
#include <cstring>

#include "engine/core/Text.h"

namespace engine::gltf {
namespace {

// glTF stores its numbers in little-endian order, and `Load` copies their bytes unchanged.
static_assert(std::endian::native == std::endian::little);

constexpr std::size_t maxNameLength = 200;

std::string_view Slice(std::string_view bytes, std::size_t offset, std::size_t length, std::string_view what) {
    // Subtracting from the size, once the offset is known to fit, avoids a sum of offset and
    // length that could wrap around.
    if (offset > bytes.size() || length > bytes.size() - offset)
        throw Error("{} reaches past the end of its data", what);
    return bytes.substr(offset, length);
}

// Copies instead of casting the pointer, because the data of a file need not be aligned for `T`.
template <class T>
T Load(const char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

struct Chunks {
    std::string_view json;
    std::optional<std::string_view> binary;
};

Chunks SplitChunks(std::string_view bytes) {
    // Without the container's mark, the whole input is taken as JSON text and there is no binary
    // chunk.
    if (!bytes.starts_with("glTF")) return {bytes, {}};
    const char* header = Slice(bytes, 0, 12, "the header").data();
    if (Load<std::uint32_t>(header + 4) != 2) throw Error("only version 2 of glTF is supported");
    // The header states the length of the whole file; bytes after it are ignored.
    bytes = Slice(bytes, 0, Load<std::uint32_t>(header + 8), "the file");
    Chunks chunks;
    // A chunk is a length, a type of four characters and then the data. A first chunk with 100
    // bytes of data starts at 12, so the next one starts at 12 + 8 + 100 = 120. Each step advances
    // by at least 8, so the loop ends even with empty chunks.
    for (std::size_t at = 12; at < bytes.size();) {
        const std::string_view head = Slice(bytes, at, 8, "a chunk");
        const std::string_view chunk = Slice(bytes, at + 8, Load<std::uint32_t>(head.data()), "a chunk");
        // JSON counts only as the first chunk, and its text ends at the first zero byte, if there
        // is one.
        if (head.ends_with("JSON") && at == 12) chunks.json = chunk.substr(0, chunk.find('\0'));
        if (head.substr(4).starts_with("BIN") && !chunks.binary) chunks.binary = chunk;
        at += 8 + chunk.size();
    }
    return chunks;
}

// Each letter adds six bits, and a byte is taken off the top as soon as eight are waiting. "TQ"
// gives 19 and 16, so 19 * 64 + 16 = 1232; shifted right by the 4 bits left over, that is 77, the
// letter "M". Bits that remain at the end are dropped.
std::string FromBase64(std::string_view text) {
    constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    while (text.ends_with('=')) text.remove_suffix(1);
    std::string bytes;
    std::uint32_t bits = 0, count = 0;
    for (char letter : text) {
        const std::size_t digit = digits.find(letter);
        if (digit == digits.npos) throw Error("embedded data is not Base64");
        bits = bits << 6 | static_cast<std::uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>(bits >> count));
        }
    }
    return bytes;
}

/// The data of a `data:` address without ";base64": its text, with "%" and two hexadecimal digits for a byte.
std::string FromPercentEncoding(std::string_view text) {
    const auto digit = [](char letter) {
        const auto found = std::string_view("0123456789abcdef").find(char(std::tolower(letter)));
        if (found == std::string_view::npos) throw Error("embedded data has a broken % escape");
        return int(found);
    };
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            bytes.push_back(text[at]);
            continue;
        }
        // An escape needs three characters, so "%2" at the end of the text fails here instead of
        // being read past its end.
        if (text.size() - at < 3) throw Error("embedded data has a broken % escape");
        bytes.push_back(static_cast<char>(digit(text[at + 1]) << 4 | digit(text[at + 2])));
        at += 2;
    }
    return bytes;
}

/// How the numbers of an accessor are stored.
struct Encoding {
    Encoding(const Json& componentType, bool normalized) : type(componentType.AsInteger()), normalized(normalized) {
        // The codes are those that `Read` tells apart. One byte is used by 5120 and 5121, two by
        // 5122 and 5123, and four by 5125 and 5126.
        if (type < 5120 || type > 5126 || type == 5124) throw Error("unknown component type {}", type);
        size = type < 5122 ? 1 : type < 5124 ? 2 : 4;
    }

    template <class T>
    float Integer(const char* bytes) const {
        const auto value = static_cast<float>(Load<T>(bytes));
        // Signed types reach one step further below zero than above: -128 / 127 is about -1.008,
        // which is raised to -1.
        return normalized ? std::max(value / static_cast<float>(std::numeric_limits<T>::max()), -1.f) : value;
    }

    float Read(const char* bytes) const {
        switch (type) {
        case 5120: return Integer<std::int8_t>(bytes);
        case 5121: return Integer<std::uint8_t>(bytes);
        case 5122: return Integer<std::int16_t>(bytes);
        case 5123: return Integer<std::uint16_t>(bytes);
        case 5125: return Integer<std::uint32_t>(bytes);
        default: return Load<float>(bytes);
        }
    }

    /// A `stride` of 0 means tightly packed.
    Numbers ReadAll(std::string_view view, std::size_t offset, std::size_t stride, std::size_t count,
                    std::size_t width) const {
        if (stride == 0) stride = size * width;
        if (stride < size * width) throw Error("an accessor's elements overlap");
        // `count` must be at least 1, or the subtraction wraps around; both callers check this
        // first. The last element needs only its own bytes, not a full stride: three elements of
        // three floats with a stride of 16 take 2 * 16 + 12 = 44 bytes. This one check covers all
        // the reads below.
        const char* bytes = Slice(view, offset, (count - 1) * stride + size * width, "an accessor").data();
        Numbers numbers{width, std::vector<float>(count * width)};
        for (std::size_t element = 0; element < count; ++element)
            for (std::size_t i = 0; i < width; ++i)
                numbers.values[element * width + i] = Read(bytes + element * stride + i * size);
        return numbers;
    }

    std::int64_t type;
    bool normalized;
    std::size_t size;
};

Encoding EncodingOf(const Json& accessor) {
    return {accessor.At("componentType"), accessor["normalized"] == Json(true)};
}

// "VEC3" gives 3. A type such as "MAT2" gives 0, which `Accessor` refuses if its `minWidth` is at
// least 1.
std::size_t WidthOf(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "MAT4") return 16;
    return type.size() == 4 && type.starts_with("VEC") ? static_cast<std::size_t>(type[3] - '0') : 0;
}

}  // namespace

Vec4 Numbers::Vector(std::size_t element) const {
    Vec4 result;
    for (std::size_t i = 0; i < width && i < 4; ++i) result[static_cast<int>(i)] = At(element, i);
    return result;
}

Document::Document(std::string_view bytes, const std::string& name) {
    const Chunks chunks = SplitChunks(bytes);
    root = Json::Parse(chunks.json, name);
    if (!Name(root["asset"]["version"]).starts_with("2.")) throw Error("this is not a glTF 2 model");
    // A buffer without data is valid as long as nothing reads from it; extensions declare such buffers.
    for (const Json& buffer : List("buffers")) {
        // `buffers` is empty only while the first buffer is handled, so the binary chunk can
        // belong to that one alone, and only if it has no address of its own.
        const std::optional<std::string_view> data = buffer.Find("uri") ? Embedded(buffer["uri"])
                                                     : buffers.empty()  ? chunks.binary
                                                                        : std::nullopt;
        const std::size_t length = Size(buffer.At("byteLength"));
        // The data may be longer than the buffer says, for example through padding, and is cut to
        // the stated length.
        buffers.push_back(data ? std::optional(Slice(*data, 0, length, "a buffer")) : std::nullopt);
    }
}

std::span<const Json> Document::Elements(const Json& list) {
    return list.IsNull() ? std::span<const Json>() : list.AsArray();
}

std::size_t Document::Index(std::string_view list, const Json& index) const {
    const std::int64_t place = index.AsInteger();
    if (place < 0 || place >= std::ssize(List(list))) throw Error("\"{}\" has no entry {}", list, place);
    return static_cast<std::size_t>(place);
}

void Document::Spend(std::size_t bytes) {
    // Compared before subtracting, since the unsigned allowance would wrap around to a huge
    // number.
    if (bytes > allowance) throw Error("the model is too large");
    allowance -= bytes;
}

std::string_view Document::Embedded(const Json& uri) {
    const std::string_view text = uri.AsString();
    const std::size_t comma = text.find(',');
    if (!text.starts_with("data:") || comma == text.npos)
        throw Error("the model refers to \"{}\", but must hold all its data itself", Name(uri));
    // Charged before decoding. Neither decoder returns more bytes than it has letters, so the
    // length of the text is an upper bound.
    Spend(text.size());
    const std::string_view data = text.substr(comma + 1);
    // A deque does not move its elements when it grows at the end, so views of earlier strings
    // stay valid.
    return decoded.emplace_back(text.substr(0, comma).ends_with(";base64") ? FromBase64(data)
                                                                           : FromPercentEncoding(data));
}

std::string_view Document::View(const Json& index) const {
    const Json& view = Get("bufferViews", index);
    const std::size_t buffer = Index("buffers", view.At("buffer"));
    if (!buffers[buffer]) throw Error("buffer {} has no data, but a buffer view reads from it", buffer);
    return Slice(*buffers[buffer], Size(view["byteOffset"]), Size(view.At("byteLength")), "a buffer view");
}

std::string_view Document::ImageBytes(const Json& image) {
    return image.Find("uri") ? Embedded(image["uri"]) : View(image.At("bufferView"));
}

Numbers Document::Accessor(const Json& index, std::size_t minWidth, std::size_t maxWidth) {
    const Json& accessor = Get("accessors", index);
    const std::size_t width = WidthOf(accessor.At("type").AsString()), count = Size(accessor.At("count"));
    if (width < minWidth || width > maxWidth) throw Error("accessor {} has the wrong type", index.AsInteger());
    if (count == 0) throw Error("accessor {} is empty", index.AsInteger());
    // Must come before the numbers are allocated: a few characters of JSON can state a count of
    // billions, even without any data behind it.
    Spend(count * width * sizeof(float));

    Numbers numbers{width};
    if (const Json* view = accessor.Find("bufferView")) {
        const std::size_t stride = Size(Get("bufferViews", *view)["byteStride"]);
        numbers = EncodingOf(accessor).ReadAll(View(*view), Size(accessor["byteOffset"]), stride, count, width);
    } else {
        // Without a buffer view all numbers start as zero, and a sparse part may then replace some
        // of them.
        numbers.values.resize(count * width);
    }
    if (accessor.Find("sparse")) ApplySparse(accessor, numbers);
    // Written as "less than" so that NaN, which fails every comparison, is refused too.
    if (!std::ranges::all_of(numbers.values, [](float value) { return std::abs(value) < 1e12f; }))
        throw Error("accessor {} holds a number that is not finite or far too large", index.AsInteger());
    return numbers;
}

// Overwrites single elements of numbers that are already filled in. With places 2 and 5 and a
// width of 3, the first three values go to positions 6 to 8 and the next three to 15 to 17.
void Document::ApplySparse(const Json& accessor, Numbers& numbers) {
    const Json& sparse = accessor["sparse"];
    const std::size_t count = Size(sparse.At("count")), width = numbers.width;
    if (count == 0 || count > numbers.Count()) throw Error("a sparse accessor has a wrong count");
    const auto read = [&](const Encoding& encoding, const Json& source, std::size_t elementWidth) {
        return encoding.ReadAll(View(source.At("bufferView")), Size(source["byteOffset"]), 0, count, elementWidth)
            .values;
    };
    // Places and values are stored tightly packed, hence the stride of 0 in `read`, and both hold
    // `count` elements.
    const auto places = read(Encoding(sparse["indices"].At("componentType"), false), sparse["indices"], 1);
    const auto values = read(EncodingOf(accessor), sparse.At("values"), width);
    for (std::size_t i = 0; i < count; ++i) {
        if (!(places[i] >= 0 && double{places[i]} < static_cast<double>(numbers.Count())))
            throw Error("a sparse accessor's index is out of range");
        std::copy_n(&values[i * width], width, &numbers.values[static_cast<std::size_t>(places[i]) * width]);
    }
}

float Number(const Json& value, float fallback) {
    if (value.IsNull()) return fallback;
    // The negated comparison also catches NaN.
    if (!(std::abs(value.AsDouble()) < 1e12)) value.Fail("the number is far too large");
    return value.AsFloat();
}

std::size_t Size(const Json& value, std::size_t fallback) {
    if (value.IsNull()) return fallback;
    // With 64-bit sizes, this limit keeps products such as count times stride from overflowing in
    // the range checks.
    if (value.AsInteger() < 0 || value.AsInteger() > std::numeric_limits<std::int32_t>::max())
        value.Fail("the size is out of range");
    return static_cast<std::size_t>(value.AsInteger());
}

std::string Name(const Json& value, std::string fallback) {
    // An empty name counts as a missing one.
    if (value.IsNull() || value.AsString().empty()) return fallback;
    return Utf8::Repair(Utf8::Truncate(value.AsString(), maxNameLength));
}

Vec4 Vector(const Json& value, std::size_t count, Vec4 fallback) {
    if (value.IsNull()) return fallback;
    if (value.AsArray().size() != count) value.Fail(fmt::format("expected {} numbers", count));
    // The fallback becomes the result, so components past `count` keep what the caller passed in.
    // A null inside the array reads as 0.
    for (std::size_t i = 0; i < count; ++i) fallback[static_cast<int>(i)] = Number(value.AsArray()[i], 0);
    return fallback;
}

// Applies the sRGB curve to red, green and blue, so a linear 0.5 becomes about 0.735. Alpha is not
// a light intensity and is only clamped.
Color FromLinear(Vec4 color) {
    const auto encode = [](float value) {
        value = Clamp01(value);
        return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
    };
    return {encode(color.x), encode(color.y), encode(color.z), Clamp01(color.w)};
}

}  // namespace engine::gltf
