/*
 * Gathers keys per bone and property, then writes them as JSON, shortening tracks that do not
 * change.
 */
#include "tools/people/Clip.h"

#include <ranges>

namespace tools {

using engine::Json;

void Clip::Add(const std::string& bone, const std::string& property, std::vector<float> key) {
    // Four decimals also make nearly equal keys identical, which helps Text shorten a track.
    for (float& number : key) number = std::round(number * 1e4f) / 1e4f;
    tracks[{bone, property}].push_back(std::move(key));
}

std::string Clip::Text() const {
    Json list = Json::Array();
    for (const auto& [name, keys] : tracks) {
        // Skips the time in front; if the remaining values match throughout, the first key stands
        // for the whole track.
        const auto sameAsFirst = [&](const auto& key) {
            return std::equal(key.begin() + 1, key.end(), keys[0].begin() + 1);
        };
        Json written;
        for (const auto& key : keys | std::views::take(std::ranges::all_of(keys, sameAsFirst) ? 1 : keys.size()))
            written.Push(Json::Array(key.begin(), key.end()));
        list.Push(Json::Members{{"target", name.first}, {name.second, written}});
    }
    return Json(
               Json::Members{
                   {"type", "AnimationClip"}, {"length", length}, {"loop", loop}, {"relative", true}, {"tracks", list}})
        .Dump();
}

}  // namespace tools
