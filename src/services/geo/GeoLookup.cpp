/*
 * Finds the city of a network address in a table from the content folders, and tells callers their
 * own address. CityOf turns the text into 16 bytes, sets aside addresses that belong to no place,
 * and takes the first entry whose network holds the rest. IPv4 and IPv6 share one form, so one bit
 * comparison serves both.
 */
#include "services/geo/GeoLookup.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>

#include "engine/core/storage/Files.h"

namespace services {
namespace {

constexpr std::string_view tableFile = "server/geo.data.jsonc";
constexpr std::string_view unknown = "unknown";

/// An address as 16 bytes; IPv4 as an IPv4-mapped IPv6 address.
using Address = std::array<std::uint8_t, 16>;

std::optional<Address> ParseAddress(std::string_view text) {
    const std::string copy(text);
    Address address{};
    in_addr v4{};
    if (inet_pton(AF_INET, copy.c_str(), &v4) == 1) {
        address[10] = address[11] = 0xff;
        std::memcpy(&address[12], &v4, 4);
        return address;
    }
    if (inet_pton(AF_INET6, copy.c_str(), address.data()) == 1) return address;
    return std::nullopt;
}

bool IsMappedV4(const Address& a) {
    return std::all_of(a.begin(), a.begin() + 10, [](auto b) { return b == 0; }) && a[10] == 0xff && a[11] == 0xff;
}

/// Loopback, private, link-local, shared, unspecified or multicast: none of these names a place.
bool LeadsNowhere(const Address& a) {
    if (IsMappedV4(a)) {
        const std::uint8_t b0 = a[12], b1 = a[13];
        // The masks compare part of a byte: (b1 & 0xf0) == 16 takes 172.16 to 172.31, and (b1 &
        // 0xc0) == 64 takes 100.64 to 100.127.
        return b0 == 0 || b0 == 10 || b0 == 127 || (b0 == 100 && (b1 & 0xc0) == 64) || (b0 == 169 && b1 == 254) ||
               (b0 == 172 && (b1 & 0xf0) == 16) || (b0 == 192 && b1 == 168) || b0 >= 224;
    }
    const bool zeroUpTo15 = std::all_of(a.begin(), a.begin() + 15, [](auto b) { return b == 0; });
    // In turn :: and ::1, fc00::/7, fe80::/10 and ff00::/8.
    return (zeroUpTo15 && a[15] <= 1) || (a[0] & 0xfe) == 0xfc || (a[0] == 0xfe && (a[1] & 0xc0) == 0x80) ||
           a[0] == 0xff;
}

// An entry whose base or length cannot be read matches nothing. Without a slash all 128 bits must
// agree.
bool InNetwork(const Address& address, std::string_view network) {
    const size_t slash = network.find('/');
    const auto base = ParseAddress(network.substr(0, slash));
    if (!base) return false;
    int bits = 128;
    if (slash != std::string_view::npos) {
        const std::string_view length = network.substr(slash + 1);
        if (std::from_chars(length.data(), length.data() + length.size(), bits).ec != std::errc{}) return false;
        if (IsMappedV4(*base)) bits += 96;
    }
    // The clamp keeps the byte index below 16.
    for (int i = 0; i < std::clamp(bits, 0, 128); ++i) {
        const int byte = i / 8, mask = 0x80 >> (i % 8);
        if ((address[size_t(byte)] & mask) != ((*base)[size_t(byte)] & mask)) return false;
    }
    return true;
}

// The first folder that has the file gives the whole table; tables are not merged. Without one,
// the empty table leaves every address unknown.
Json LoadTable(const Store& store) {
    for (const std::filesystem::path& folder : store.settings.contentFolders)
        if (const auto text = engine::ReadFile(folder / tableFile))
            return Json::Parse(*text, (folder / tableFile), engine::JsonSyntax::WithComments);
    return Json::Array();
}

}  // namespace

std::string CityOf(const Json& table, std::string_view text) {
    const auto address = ParseAddress(text);
    if (!address) throw Refusal(400, "This is not a network address.");
    if (LeadsNowhere(*address)) return std::string(unknown);
    // The first match wins, so a narrow network has to stand before a wider one around it.
    for (const Json& entry : table.AsArray())
        if (InNetwork(*address, entry.At("network").AsString())) return entry.At("city").AsString();
    return std::string(unknown);
}

Routes GeoRoutes() {
    // Shared, so that copies of the handler use one loaded table. If loading throws, nothing is
    // kept and the next lookup tries again.
    auto table = std::make_shared<std::optional<Json>>();
    const auto city = [table](Call& call) {
        // Read at the first lookup; the store's lock keeps the lookups in turn.
        if (!*table) *table = LoadTable(call.store);
        return Reply(CityOf(**table, call.id), "text/plain; charset=utf-8");
    };
    const auto ownAddress = [](Call& call) { return Reply(call.peer, "text/plain; charset=utf-8"); };
    return {{"GET", "/geo/ip", Audience::Anyone, ownAddress}, {"GET", "/geo/*/city", Audience::Anyone, city}};
}

}  // namespace services
