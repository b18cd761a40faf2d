#pragma once

#include "engine/ui/graphics/Text.h"
#include "menus/Prelude.h"

namespace Orvane {

/// Two to four numbers: major, minor, build, revision. An absent part is lower than any present one.
struct AppVersionNumber {
    /// Throws for anything else.
    static AppVersionNumber Parse(std::string_view text);
    auto operator<=>(const AppVersionNumber&) const = default;

    std::vector<int> parts;
};

/// Once in a run, asks the back end for the latest release and offers its download when it is newer than this build.
class VersionCheck : public Component {
public:
    static void Describe(Type<VersionCheck>& type);

    static inline const Static<bool> hasDoneVersionCheck;

    Routine CheckRoutine();

    /// This build's; the one the application was made with, unless set.
    std::string applicationVersion;

private:
    void OnStart() override { StartRoutine(CheckRoutine()); }
    void Compare(const Platform::AppVersion& latest);
};

/// The version texts of this build.
class VersionText : public Component {
public:
    static void Describe(Type<VersionText>& type);

    /// What this build was made with.
    static std::string BuiltVersion();
    static std::string BuildNumber();

    std::string BundleVersionCode = BuildNumber();
    std::string BundleVersion = BuiltVersion();
    std::string ApplicationVersion = BuiltVersion();
};

/// Shows the version of this build.
class VersionDisplay : public Component {
public:
    static void Describe(Type<VersionDisplay>& type);

    /// The deployment's `appVersion` if it names one, else the scene's `VersionText`, else this build's.
    static std::string ApplicationVersion();

    Ref<ui::Text> _versionObject;

private:
    void OnStart() override;
};

}  // namespace Orvane
