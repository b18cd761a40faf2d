/*
 * Gives ids a readable text: 3 becomes "Player 3" or "#3", 0 a word.
 */
#include "engine/net/Ids.h"

namespace engine {

std::string PlayerId::ToString() const {
    return value ? "Player " + std::to_string(value) : "nobody";
}

std::string NetworkId::ToString() const {
    return value ? "#" + std::to_string(value) : "none";
}

}  // namespace engine
