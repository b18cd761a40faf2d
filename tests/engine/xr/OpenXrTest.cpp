/*
 * Drives the engine's OpenXR headset through the real loader against a scripted runtime, whose
 * public fields the tests set and read directly. A test opens an engine with a small scene, enters
 * VR, changes the script and steps the engine, then compares pictures, devices and session state
 * with what the script implies. The runtime is one object for the whole process, so it is reset
 * for each test. The fixture's destructor adds a check to each test: the runtime had no complaints
 * and no instance is left alive.
 */
#include <dlfcn.h>

#include "engine/core/storage/Files.h"
#include "engine/input/Input.h"
#include "engine/input/Register.h"
#include "engine/input/window/DesktopWindow.h"
#include "engine/render/Register.h"
#include "engine/xr/OpenXrHeadset.h"
#include "engine/xr/Register.h"
#include "engine/xr/Xr.h"
#include "support/input/VirtualDisplay.h"
#include "support/render/TestGraphics.h"
#include "support/scene/TestEngine.h"
#include "xr_runtime/TestRuntime.h"

namespace engine {
namespace {

using support::ScopedVariable;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using xr_runtime::TestRuntime;

constexpr float halfRoot = 0.70710678f;
// A quarter turn about the y axis: y and w are the sine and cosine of half the angle, 45 degrees.
// In OpenXR's axes, where forward is -z, it turns the view to -x.
constexpr XrQuaternionf turnedLeft{0, halfRoot, 0, halfRoot};

/// The library stays loaded, so that the script outlasts the loader's own loading and unloading.
TestRuntime& FreshRuntime() {
    void* library = dlopen((ProgramFolder() / "xr-test-runtime.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    if (!library) throw Error("{}", dlerror());
    // The assignment puts every field of the runtime's one object back to its default, so nothing
    // scripted by an earlier test remains, and yields the reference that is returned.
    return *reinterpret_cast<decltype(&OrvaneTestRuntime)>(dlsym(library, "OrvaneTestRuntime"))() = {};
}

/// The middle of the red pixels, counted from the bottom left.
Vec2 RedSpot(const TestRuntime::Eye& eye) {
    Vec2 sum;
    float weight = 0;
    for (int i = 0; i < eye.width * eye.height; ++i) {
        const float red = eye.rgba[4 * i] / 255.f;
        // Pixel centres lie at halves: in a picture 288 wide, i = 290 is column 2 of row 1, the
        // point (2.5, 1.5). Weighting by red lets the half-covered pixels at the rim count in
        // part, for a centre finer than a pixel.
        sum += Vec2{i % eye.width + 0.5f, i / eye.width + 0.5f} * red;
        weight += red;
    }
    return sum / weight;
}

/// Our OpenXR code, through the real loader, against the test runtime. It draws without a display.
class OpenXr : public testing::Test {
protected:
    ~OpenXr() override {
        // The engine has to shut down first, since only then can the count of live instances be
        // expected to be 0 and complaints about the shutdown be seen.
        test.reset();
        EXPECT_THAT(runtime.complaints, IsEmpty());
        EXPECT_EQ(runtime.liveInstances, 0);
    }

    // With a window the engine draws on that window's current context; without one it needs no
    // surface. The headset is provided while the engine starts, so the runtime's variables must be
    // set by then.
    void Open(Shared<Window> window = nullptr) {
        const auto types = [](Registry& registry) {
            RegisterRender(registry);
            RegisterInput(registry);
            RegisterXr(registry);
        };
        test.emplace(TestEngine::Options{.types = types, .provide = [window](Engine& starting) {
                                             starting.Provide<Headset>(MakeOpenXrHeadset());
                                             if (window) starting.Provide<Window>(window);
                                             Service<Graphics>().SetDevice(
                                                 window ? GraphicsDevice::CreateOnCurrentContext()
                                                        : GraphicsDevice::CreateSurfaceless());
                                         }});
        test->Load(R"(
            { "name": "Rig", "position": [10, 0, 0], "children": [
              { "name": "Head", "TrackedPose": {}, "Camera": { "clear": "Color", "background": "#000" } },
              { "name": "Right", "TrackedPose": { "source": "RightHand" } }] },
            { "name": "Spot", "position": [9, 1.85, 0.4], "MeshRenderer": {
              "mesh": { "type": "SphereMesh", "radius": 0.03 }, "material": { "shader": "Unlit", "color": "#f00" } } })");
    }

    void EnterVr() {
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Xr::Start());
        test->Step(2);
    }

    /// With the head turned left the spot lies 1 m ahead, 0.25 m up and 0.4 m to the right.
    void ExpectSpotInBothEyes(float eyeDistance) {
        // Across a picture, position is linear in the tangent of the angle, and at 1 m ahead the
        // tangent equals the offset in metres. The left eye sits half the eye distance to the
        // left, so it sees the spot further right. With no eye distance the spot falls at 0.777 of
        // the width on the left, pixel 224 of 288, and at 0.627 on the right, pixel 181, because
        // the two fields of view mirror each other.
        const float left = InverseLerp(std::tan(-0.85f), std::tan(0.7f), 0.4f + eyeDistance / 2);
        const float right = InverseLerp(std::tan(-0.7f), std::tan(0.85f), 0.4f - eyeDistance / 2);
        const float up = InverseLerp(std::tan(-0.9f), std::tan(0.75f), 0.25f);
        EXPECT_LT(Distance(RedSpot(runtime.eyes[0]), {288 * left, 320 * up}), 1);
        EXPECT_LT(Distance(RedSpot(runtime.eyes[1]), {288 * right, 320 * up}), 1);
    }

    // Members are built in this order and destroyed in reverse: the runtime is reset before
    // anything uses it, and the variables that steer the loader outlive the engine.
    TestRuntime& runtime = FreshRuntime();
    ScopedVariable chosenRuntime{"XR_RUNTIME_JSON", ProgramFolder() / "xr-test-runtime.json"};
    ScopedVariable quietLoader{"XR_LOADER_DEBUG", "none"};
    // Empty until Open, so a test can prepare its surroundings first, and can end the engine early
    // by resetting it.
    std::optional<TestEngine> test;
};

TEST_F(OpenXr, EachEyeGetsItsOwnUprightPictureAndAFlatCameraGivesBothOneViewpoint) {
    Open();
    runtime.head.orientation = turnedLeft;
    EnterVr();
    ExpectSpotInBothEyes(xr_runtime::eyeDistance);
    EXPECT_TRUE(Service<Xr>().IsMirrored());

    // A scale of 0 along x takes away the sideways distance between the eyes, so both must see the
    // spot as if from one point.
    FindByName("Head")->SetLocalScale({0, 1, 1});
    test->Step();
    ExpectSpotInBothEyes(0);
}

// Debian's validation layer knows only the X11 kind of session, which is also what users have.
TEST_F(OpenXr, AWholeStayInARealWindowPassesTheValidationLayer) {
    const support::VirtualDisplay display;
    const TempFolder folder;
    const ScopedVariable layer{"XR_ENABLE_API_LAYERS", "XR_APILAYER_LUNARG_core_validation"};
    const ScopedVariable kind{"XR_CORE_VALIDATION_EXPORT_TYPE", "text"};
    const ScopedVariable report{"XR_CORE_VALIDATION_FILE_NAME", folder.Path() / "findings.txt"};
    Open(OpenDesktopWindow("Mirror", 320, 180));
    runtime.head.orientation = turnedLeft;
    EnterVr();
    // RTLD_NOLOAD gives a handle only if the library is already in the process. Without this check
    // an empty report could simply mean that the layer never ran.
    EXPECT_NE(dlopen("libXrApiLayer_core_validation.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    ExpectSpotInBothEyes(xr_runtime::eyeDistance);
    Xr::Hand(HandSide::Left).Vibrate(1, 0.1f);
    runtime.pendingStates = {XR_SESSION_STATE_STOPPING, XR_SESSION_STATE_EXITING};
    test->Step();
    EXPECT_FALSE(Xr::IsActive());
    // The display, the folder and the variables are locals and would be gone before the fixture's
    // destructor runs, so the engine ends here. The report then covers the shutdown too.
    test.reset();
    EXPECT_EQ(ReadFile(folder.Path() / "findings.txt").value_or(""), "");
}

TEST_F(OpenXr, ControllersArriveInOurHandedness) {
    Open();
    runtime.hasStage = false;
    // Index 1 is the right hand. The pose is given in OpenXR's right-handed axes, with forward
    // along -z.
    runtime.hands[1] = {
        .pose = {turnedLeft, {0.3f, 1.2f, -0.5f}}, .velocity = {1, 0, -2}, .angularVelocity = {0, 3, 0}};
    runtime.inputs = {{"/user/hand/right/input/trigger/value", {0.8f}},
                      {"/user/hand/right/input/squeeze/value", {0.3f}},
                      {"/user/hand/right/input/thumbstick", {-0.5f, 1}},
                      {"/user/hand/right/input/b/touch", {1}},
                      {"/user/hand/left/input/x/click", {1}}};
    EnterVr();

    const auto found = Input::Devices(DeviceTraits::HeldInHand | DeviceTraits::Right);
    ASSERT_EQ(found.size(), 1u);
    const DeviceState right = found[0].State();
    // The change of handedness negates z: -0.5 becomes 0.5, and the rig's x of 10 is added to 0.3.
    // The velocity's z flips likewise, while a turn about y changes its sign because mirroring
    // reverses the sense of rotation.
    EXPECT_THAT(FindByName("Right")->Position(), IsNear(Vec3{10.3f, 1.2f, 0.5f}, 1e-4));
    EXPECT_THAT(FindByName("Right")->Forward(), IsNear(Vec3::left, 1e-4));
    EXPECT_EQ(right.velocity, (Vec3{1, 0, 2}));
    EXPECT_EQ(right.angularVelocity, (Vec3{0, -3, 0}));
    EXPECT_TRUE(right.trigger == 0.8f && right.grip == 0.3f && right.stick == (Vec2{-0.5f, 1}));
    // A trigger at 0.8 counts as pressed and a grip at 0.3 does not; touching b sets only the
    // touch bit, not the button itself.
    EXPECT_EQ(right.buttons, 1u << int(DeviceButton::Trigger) | 1u << int(DeviceButton::SecondaryTouch));
    EXPECT_EQ(Xr::Hand(HandSide::Left).State().buttons, 1u << int(DeviceButton::Primary));
    EXPECT_EQ(Xr::RefreshRate(), xr_runtime::refreshRate);

    found[0].Vibrate(0.5f, 0.25f);
    // The duration arrives in nanoseconds: 0.25 s is 250,000,000.
    EXPECT_THAT(runtime.pulses, ElementsAre(testing::FieldsAre("/user/hand/right", 0.5f, 250'000'000)));

    // Losing tracking leaves the hand at its last pose. Only a disconnection, announced by a
    // changed profile, makes the device invalid, and the other hand stays valid.
    runtime.hands[1].tracked = false;
    test->Step();
    EXPECT_THAT(FindByName("Right")->Position(), IsNear(Vec3{10.3f, 1.2f, 0.5f}, 1e-4));
    runtime.hands[1].connected = false;
    runtime.profileChanged = true;
    test->Step();
    EXPECT_FALSE(found[0].IsValid());
    EXPECT_TRUE(Xr::Hand(HandSide::Left).IsValid());
}

TEST_F(OpenXr, EveryKindOfControllerHasATrigger) {
    Open();
    // Both inputs are held down, so whichever of them a profile binds has to arrive as the
    // trigger.
    runtime.inputs = {{"/user/hand/left/input/trigger/value", {1}}, {"/user/hand/left/input/select/click", {1}}};
    EnterVr();
    EXPECT_EQ(runtime.boundProfiles.size(), 7u);
    std::set<std::string> announced;
    Input::OnDeviceConnected().Subscribe([&](InputDevice device) { announced.insert(device.Name()); });
    for (const std::string& profile : runtime.boundProfiles | std::views::reverse) {
        runtime.profile = profile;
        runtime.profileChanged = true;
        test->Step();
        EXPECT_TRUE(Xr::Hand(HandSide::Left).Held(DeviceButton::Trigger)) << profile;
    }
    // The set keeps different names only, so each of the seven profiles must have announced a
    // device under a name of its own.
    EXPECT_EQ(announced.size(), 7u);
}

TEST_F(OpenXr, FollowsTheSessionThroughTheSystemMenuAndABreak) {
    Open();
    runtime.inputs = {{"/user/hand/left/input/trigger/value", {1}}};
    EnterVr();
    // Queues one session state, runs one frame and returns how many frames with a picture that
    // added: 1 if the engine drew, 0 if not.
    const auto picturesInAFrameAfter = [&](XrSessionState state) {
        runtime.pendingStates = {state};
        const int before = runtime.framesWithPicture;
        test->Step();
        return runtime.framesWithPicture - before;
    };
    EXPECT_EQ(picturesInAFrameAfter(XR_SESSION_STATE_VISIBLE), 1);
    // The script still holds the trigger at 1; a session that is merely visible must not pass it
    // on.
    EXPECT_FALSE(Xr::Hand(HandSide::Left).Held(DeviceButton::Trigger));
    EXPECT_EQ(picturesInAFrameAfter(XR_SESSION_STATE_SYNCHRONIZED), 0);
    EXPECT_EQ(picturesInAFrameAfter(XR_SESSION_STATE_STOPPING), 0);
    // A stopped session leaves VR active but hands the pace and the window back, so the
    // application can run on until the runtime is ready again.
    EXPECT_TRUE(Xr::IsActive() && !Service<Xr>().SetsPace() && !Service<Xr>().IsMirrored());
    EXPECT_EQ(picturesInAFrameAfter(XR_SESSION_STATE_READY), 1);
    EXPECT_TRUE(Xr::Hand(HandSide::Left).Held(DeviceButton::Trigger));
}

TEST_F(OpenXr, StartsAgainAfterAMissingHeadsetAStopWithinAFrameAndALostSession) {
    Open();
    int losses = 0;
    Xr::OnLost().Subscribe([&] { ++losses; });
    runtime.headsetPlugged = false;
    EXPECT_FALSE(Xr::Start());
    EXPECT_EQ(test->Logged("XR_ERROR_FORM_FACTOR_UNAVAILABLE"), 1);

    runtime.headsetPlugged = true;
    EnterVr();
    // Stops VR from inside a frame, in the middle of the engine's own tracking work. It is
    // unsubscribed after one step, or it would end the next stay as well.
    const SubscriptionId stopping = Xr::OnTracked().Subscribe(Xr::Stop);
    test->Step();
    Xr::OnTracked().Unsubscribe(stopping);
    EXPECT_THAT(Input::Devices(), IsEmpty());

    EnterVr();
    runtime.sessionLost = true;
    test->Step(2);
    EXPECT_THAT(test->TakeErrors(), ElementsAre(HasSubstr("XR_ERROR_SESSION_LOST")));
    // One loss in total also shows that neither the failed start nor the ordinary stop above was
    // reported as a loss.
    EXPECT_TRUE(!Xr::IsActive() && losses == 1);

    EnterVr();
    EXPECT_EQ(Input::Devices().size(), 3u);
}

}  // namespace
}  // namespace engine
