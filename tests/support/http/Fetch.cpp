/*
 * Drives a transport by hand, polling it on the system clock until the transfer is done, and
 * derives test ports from the process id.
 */
#include "support/http/Fetch.h"

#include <unistd.h>

#include <thread>

#include "engine/core/time/Clock.h"
#include "engine/http/Ports.h"

namespace engine {

HttpTransfer Fetch(HttpTransport& transport, std::string method, std::string url, std::string_view token,
                   const Form& form) {
    const Form::Encoded encoded = form.Encode();
    const auto transfer = std::make_shared<HttpTransfer>();
    transfer->request = {std::move(method), std::move(url), {}, encoded.body};
    if (!token.empty()) transfer->request.headers.Set("Authorization", "Token " + std::string(token));
    if (!encoded.body.empty()) transfer->request.headers.Set("Content-Type", encoded.contentType);
    // The local pointer keeps the transfer alive, even for a transport that holds it weakly.
    transport.Start(transfer);
    while (!transfer->done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        transport.Poll(SystemClock().Now());
    }
    return std::move(*transfer);
}

int TestPort() {
    // The search starts between 20000 and 31996 in steps of 4: process 12345 gives 345 * 4, so
    // 21380.
    return FindFreePortPair(20000 + getpid() % 3000 * 4);
}

}  // namespace engine
