#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace services {

/// A room, a campus, a workspace template or a seminar: a bundle offered under a name.
struct Place {
    std::string name;
    std::string description;
    std::string bundle;
    int loadMode = 0;
    bool singleUserOnly = false;
};

struct Organisation {
    std::string identifier;
    std::string name;
    Place startRoom;  ///< Without a bundle, clients keep their own start room.
    std::vector<Place> rooms, spaces, templates, seminars;
};

/// What the server offers. It is read from the seed file at every start, and users cannot change it.
struct Catalogue {
    /// What clients send for the "Custom" tile.
    static constexpr std::string_view customTemplate = "custom";

    /// Where guests and new accounts start.
    const Organisation& Home() const { return organisations.front(); }
    const Organisation& OrganisationOrHome(std::string_view identifier) const {
        for (const Organisation& organisation : organisations)
            if (organisation.identifier == identifier) return organisation;
        return Home();
    }

    std::vector<Organisation> organisations;  ///< At least one.
    std::string customBundle;                 ///< The stage on which "Custom" workspaces open.
    std::vector<std::string> openSessions;    ///< Of scenes opened by name; anyone signed in may join them.
    engine::Json version;
    engine::Json clientSettings;
};

}  // namespace services
