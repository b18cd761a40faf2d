#pragma once

#include "engine/http/Form.h"
#include "engine/http/Transport.h"

namespace engine {

/// Runs one request over a real transport to its end, without an engine.
HttpTransfer Fetch(HttpTransport& transport, std::string method, std::string url, std::string_view token = {},
                   const Form& form = {});

/// A free pair of loopback ports that tests running at the same time are unlikely to pick too.
int TestPort();

}  // namespace engine
