#pragma once

#include <map>
#include <string>

namespace Orvane {

/// By name: "registration_key", "next" and "identifier".
using StartParameters = std::map<std::string, std::string, std::less<>>;

/// What the program was started with: `Service<Launch>()`.
struct Launch {
    StartParameters options;  ///< From --registration-key, --next and --identifier.
    std::string address;      ///< A launch address, such as "quendral-orvane://open?next=campus".
};

struct URLParameters {
    /// Always empty: this application does not run inside a browser.
    static StartParameters GetBrowserParameters() { return {}; }
};

struct CommandlineURLParameters {
    /// Options win over the launch address, which counts only if it has the deployment's `customURLProtocol`.
    static StartParameters GetURLParameters();
};

}  // namespace Orvane
