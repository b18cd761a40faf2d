/*
 * Adds the component types of the developer tools to the given registry, in three groups: the menu
 * and tool panels, the debug behaviours, and the test harness. A new component of this folder
 * needs an entry here to be registered.
 */
#include "devtools/Register.h"

#include "devtools/DeveloperTools.h"
#include "devtools/LogView.h"
#include "devtools/api/OrvanePlatformClientTests.h"
#include "devtools/benchmark/Benchmarker.h"
#include "devtools/debug/DebugBehaviours.h"
#include "devtools/debug/JsonTest.h"
#include "devtools/harness/BasicSpawner.h"
#include "devtools/speech/SpeechToTextTester.h"

namespace Orvane {

void RegisterDevtools(Registry& types) {
    types.Add<DeveloperOnly, DeveloperPage, LogView, Quendral::Orvane::Platform::OrvanePlatformClientTests, Benchmarker,
              SpeechToTextTester>();
    types.Add<DebugToggleChildObjects, RegexTest, RotationCopyTest, RecorderPlatformSettings, GPSLocation,
              GLTF_AvatarImport, JsonTest>();
    types.Add<BasicSpawner, TestPlayer, TestPlayerInput>();
}

}  // namespace Orvane
