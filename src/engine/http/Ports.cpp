#include "engine/http/Ports.h"

#include <netinet/in.h>
#include <unistd.h>

#include "engine/core/Error.h"

namespace engine {
namespace {

bool IsFree(int port, int type) {
    const int probe = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    const int reuse = type == SOCK_STREAM;  // Connections that are winding down do not count.
    setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    const sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
    const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return bound;
}

}  // namespace

int FindFreePortPair(int first) {
    const auto isFreeBoth = [](int port) { return IsFree(port, SOCK_STREAM) && IsFree(port, SOCK_DGRAM); };
    for (int port = first; port < first + 200; port += 4) {
        if (IsFree(port, SOCK_STREAM) && isFreeBoth(port + 1) && isFreeBoth(port + 2)) return port;
    }
    throw Error("No port is free from {} on", first);
}

}  // namespace engine
