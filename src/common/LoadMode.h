#pragma once

namespace Orvane {

/// Where a room's content comes from. The numbers are stored in preferences and sent by the back end.
enum class LoadMode {
    OnlineClassic = 0,        ///< The bundle server, versioned by manifest.
    StreamingAssets = 1,      ///< A bundle shipped with the application.
    OnlinePlatform = 4,       ///< Address and hash come from the back end.
    BuiltIn = 5,              ///< A scene of the application, no bundle.
    OnlinePlatformSpace = 6,  ///< As `OnlinePlatform`, asked for as a place.
    Workspace = 7,            ///< As `OnlinePlatform`, for a workspace.
};

}  // namespace Orvane
