// orvel-player on a built level with particle systems that a script plays and stops: Play on a
// stopped system makes it emit in the next frame, and Stop lets its particles live on, so the
// system plays until the last of them is gone; stopped in the frame it played, it has none.
// Particles colliding with a box collider send one message pair per body and frame (a body of
// child colliders is its rigidbody), and a handler that destroys or deactivates systems cannot
// break the frame.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Two systems that do not play on awake, each with the script: "Sparks" plays at frame 3 and
// stops 10 frames later; "Dud" plays and stops in frame 3, before any frame of it ran.
std::string ParticleLevel()
{
    std::string level = TestBundleManagers("Scenes/Particles", "ref(20)") + R"(object 20 MonoScript
  m_Name = "ParticlePlayStopScript"
  m_ClassName = "ParticlePlayStopScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
)";
    const char* names[2] = {"Sparks", "Dud"};
    const int stopAfter[2] = {10, 0};
    for (int i = 0; i < 2; ++i)
    {
        const int base = 30 + 10 * i;
        auto ref = [base](int offset) { return "ref(" + std::to_string(base + offset) + ")"; };
        level += "object " + std::to_string(base) + " GameObject\n  m_Name = \"" + names[i] +
                 "\"\n  m_IsActive = true\n  m_Component = [{first: 4, second: " + ref(1) +
                 "}, {first: 198, second: " + ref(2) + "}, {first: 199, second: " + ref(3) +
                 "}, {first: 114, second: " + ref(4) + "}]\n";
        level += "object " + std::to_string(base + 1) + " Transform\n  m_GameObject = " + ref(0) + "\n";
        level += "object " + std::to_string(base + 2) + " ParticleSystem\n  m_GameObject = " + ref(0) +
                 "\n  playOnAwake = false\n  EmissionModule.rate.scalar = 60\n"
                 "  InitialModule.startLifetime.scalar = 0.5\n";
        level += "object " + std::to_string(base + 3) + " ParticleSystemRenderer\n  m_GameObject = " + ref(0) +
                 "\n  m_Enabled = true\n";
        level += "object " + std::to_string(base + 4) + " MonoBehaviour\n  m_GameObject = " + ref(0) +
                 "\n  m_Enabled = true\n  m_Script = ref(20)\n  playFrame = 3\n  stopAfter = " +
                 std::to_string(stopAfter[i]) + "\n";
    }
    return level;
}

// A camera and three systems in its view that play on awake: "Culled" and "Stretched" (drawn
// stretched) leave the view at frame 20 and come back at frame 110 (3 s later at 30 frames a
// second), "Twin" stays; all three stop at frame 115.
std::string CullingLevel()
{
    std::string level = TestBundleManagers("Scenes/Culling", "ref(20)") + R"(object 20 MonoScript
  m_Name = "ParticleCullingScript"
  m_ClassName = "ParticleCullingScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 21 GameObject
  m_Name = "Main Camera"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(22)}, {first: 20, second: ref(23)}]
object 22 Transform
  m_GameObject = ref(21)
  m_LocalPosition = {x: 0, y: 0, z: -10}
object 23 Camera
  m_GameObject = ref(21)
  m_Enabled = 1
  m_ClearFlags = 2
)";
    const char* names[3] = {"Culled", "Twin", "Stretched"};
    for (int i = 0; i < 3; ++i)
    {
        const int base = 30 + 10 * i;
        auto ref = [base](int offset) { return "ref(" + std::to_string(base + offset) + ")"; };
        const bool moves = i != 1;
        level += "object " + std::to_string(base) + " GameObject\n  m_Name = \"" + names[i] +
                 "\"\n  m_IsActive = true\n  m_Component = [{first: 4, second: " + ref(1) +
                 "}, {first: 198, second: " + ref(2) + "}, {first: 199, second: " + ref(3) +
                 "}, {first: 114, second: " + ref(4) + "}]\n";
        level += "object " + std::to_string(base + 1) + " Transform\n  m_GameObject = " + ref(0) +
                 "\n  m_LocalPosition = {x: " + std::to_string(2 * i - 2) + ", y: 0, z: 0}\n";
        level += "object " + std::to_string(base + 2) + " ParticleSystem\n  m_GameObject = " + ref(0) +
                 "\n  randomSeed = 5\n  EmissionModule.rate.scalar = 20\n  InitialModule.startLifetime.scalar = 1.5\n";
        level += "object " + std::to_string(base + 3) + " ParticleSystemRenderer\n  m_GameObject = " + ref(0) +
                 "\n  m_Enabled = true\n  m_RenderMode = " + std::to_string(i == 2 ? 1 : 0) + "\n";
        level += "object " + std::to_string(base + 4) + " MonoBehaviour\n  m_GameObject = " + ref(0) +
                 "\n  m_Enabled = true\n  m_Script = ref(20)\n  awayFrame = " + (moves ? "20" : "0") +
                 "\n  backFrame = " + (moves ? "110" : "0") + "\n  stopFrame = 115\n";
    }
    return level;
}

// The managers of a level whose script is the collision counter (MonoScript object 20).
std::string CounterLevelManagers(const std::string& scene)
{
    return TestBundleManagers("Scenes/" + scene, "ref(20)") + R"(object 20 MonoScript
  m_Name = "ParticleCollisionCounter"
  m_ClassName = "ParticleCollisionCounter"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
)";
}

// A falling particle system at (x, 1, 0), objects base to base + 4, that collides with the world
// and sends collision messages, with the collision counter (not acting): motionless particles that
// fall with the physics gravity and live 3 s.
std::string FallingSystem(int base, const std::string& name, int x)
{
    auto ref = [base](int offset) { return "ref(" + std::to_string(base + offset) + ")"; };
    std::string level = "object " + std::to_string(base) + " GameObject\n  m_Name = \"" + name +
                        "\"\n  m_IsActive = true\n  m_Component = [{first: 4, second: " + ref(1) +
                        "}, {first: 198, second: " + ref(2) + "}, {first: 199, second: " + ref(3) +
                        "}, {first: 114, second: " + ref(4) + "}]\n";
    level += "object " + std::to_string(base + 1) + " Transform\n  m_GameObject = " + ref(0) +
             "\n  m_LocalPosition = {x: " + std::to_string(x) + ", y: 1, z: 0}\n";
    level += "object " + std::to_string(base + 2) + " ParticleSystem\n  m_GameObject = " + ref(0) +
             "\n  randomSeed = 7\n  EmissionModule.rate.scalar = 30\n  ShapeModule.enabled = false\n"
             "  InitialModule.startSpeed.scalar = 0\n  InitialModule.gravityModifier = 1\n"
             "  InitialModule.startLifetime.scalar = 3\n  CollisionModule.enabled = true\n"
             "  CollisionModule.type = 1\n  CollisionModule.bounce = 0.5\n"
             "  CollisionModule.collisionMessages = true\n";
    level += "object " + std::to_string(base + 3) + " ParticleSystemRenderer\n  m_GameObject = " + ref(0) +
             "\n  m_Enabled = true\n";
    level += "object " + std::to_string(base + 4) + " MonoBehaviour\n  m_GameObject = " + ref(0) +
             "\n  m_Enabled = true\n  m_Script = ref(20)\n  acts = 0\n";
    return level;
}

// A static box collider "Ground" (top face at y = 0) under falling particle systems; the ground
// carries the collision counter too, acting at its first message when `groundActs`.
std::string CollisionLevel(const std::vector<std::string>& systems, bool groundActs)
{
    std::string level = CounterLevelManagers("ParticleCollision") + R"(object 21 GameObject
  m_Name = "Ground"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(22)}, {first: 65, second: ref(23)}, {first: 114, second: ref(24)}]
object 22 Transform
  m_GameObject = ref(21)
  m_LocalPosition = {x: 0, y: -0.5, z: 0}
object 23 BoxCollider
  m_GameObject = ref(21)
  m_Enabled = true
  m_Size = {x: 20, y: 1, z: 20}
object 24 MonoBehaviour
  m_GameObject = ref(21)
  m_Enabled = true
  m_Script = ref(20)
)";
    level += std::string("  acts = ") + (groundActs ? "1" : "0") + "\n";
    for (size_t i = 0; i < systems.size(); ++i)
        level += FallingSystem(30 + 10 * int(i), systems[i], 3 * int(i) - 3);
    return level;
}

// A kinematic rigidbody "Body" built of two child box colliders, "Near" (under the falling
// particles at x = -3) and "Far" beside it, each child with the collision counter as the body
// has, and one falling system "Sprinkler" above "Near".
std::string BodyCollisionLevel()
{
    std::string level = CounterLevelManagers("ParticleBodyCollision") + R"(object 21 GameObject
  m_Name = "Body"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(22)}, {first: 54, second: ref(23)}, {first: 114, second: ref(24)}]
object 22 Transform
  m_GameObject = ref(21)
  m_LocalPosition = {x: -3, y: -0.5, z: 0}
  m_Children = [ref(26), ref(51)]
object 23 Rigidbody
  m_GameObject = ref(21)
  m_Mass = 1
  m_UseGravity = false
  m_IsKinematic = true
object 24 MonoBehaviour
  m_GameObject = ref(21)
  m_Enabled = true
  m_Script = ref(20)
  acts = 0
)";
    const char* children[2] = {"Near", "Far"};
    for (int i = 0; i < 2; ++i)
    {
        const int base = 25 + 25 * i;
        auto ref = [base](int offset) { return "ref(" + std::to_string(base + offset) + ")"; };
        level += "object " + std::to_string(base) + " GameObject\n  m_Name = \"" + children[i] +
                 "\"\n  m_IsActive = true\n  m_Component = [{first: 4, second: " + ref(1) +
                 "}, {first: 65, second: " + ref(2) + "}, {first: 114, second: " + ref(3) + "}]\n";
        level += "object " + std::to_string(base + 1) + " Transform\n  m_GameObject = " + ref(0) +
                 "\n  m_Father = ref(22)\n  m_LocalPosition = {x: " + std::to_string(3 * i) + ", y: 0, z: 0}\n";
        level += "object " + std::to_string(base + 2) + " BoxCollider\n  m_GameObject = " + ref(0) +
                 "\n  m_Enabled = true\n  m_Size = {x: 2, y: 1, z: 2}\n";
        level += "object " + std::to_string(base + 3) + " MonoBehaviour\n  m_GameObject = " + ref(0) +
                 "\n  m_Enabled = true\n  m_Script = ref(20)\n  acts = 0\n";
    }
    return level + FallingSystem(30, "Sprinkler", -3);
}

// The collision messages of one receiver: (frame, other) per line of its counter's trace.
std::vector<std::pair<int, std::string>> CollisionMessages(const std::string& out, const std::string& receiver)
{
    std::vector<std::pair<int, std::string>> messages;
    for (const std::string& line : TraceOf(out, "pcoll " + receiver))
    {
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            messages.emplace_back(std::stoi(line.substr(0, space)), line.substr(space + 1));
    }
    return messages;
}

// The frames in which the receiver heard from `other`, each once.
std::vector<int> FramesFrom(const std::vector<std::pair<int, std::string>>& messages, const std::string& other)
{
    std::vector<int> frames;
    for (const auto& message : messages)
        if (message.second == other)
            frames.push_back(message.first);
    return frames;
}

class ParticleSystemPlayerTest : public BuiltBundleTest {};

// The last frame in which the system reported playing, -1 for none.
int LastPlayingFrame(const std::vector<std::string>& trace)
{
    int last = -1;
    for (const std::string& line : trace)
    {
        const size_t space = line.find(' ');
        if (space != std::string::npos && line.substr(space + 1) == "True")
            last = std::stoi(line.substr(0, space));
    }
    return last;
}

// The frames of one message ("visible", "invisible").
std::vector<int> FramesOf(const std::vector<std::string>& trace, const std::string& message)
{
    std::vector<int> frames;
    for (const std::string& line : trace)
    {
        const size_t space = line.find(' ');
        if (space != std::string::npos && line.substr(space + 1) == message)
            frames.push_back(std::stoi(line.substr(0, space)));
    }
    return frames;
}

// The frames (as the script counts them) in which the system reported playing.
std::vector<int> PlayingFrames(const std::vector<std::string>& trace)
{
    std::vector<int> frames;
    for (const std::string& line : trace)
    {
        const size_t space = line.find(' ');
        if (space != std::string::npos && line.substr(space + 1) == "True")
            frames.push_back(std::stoi(line.substr(0, space)));
    }
    return frames;
}

TEST_F(ParticleSystemPlayerTest, PlayEmitsInTheNextFrameAndStopLetsTheParticlesLiveOn)
{
    const PlayerRun run = RunPlayer(MakeBundle(ParticleLevel()), "-frames 80");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Exception")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Script error")) << run.out;

    const std::vector<std::string> sparks = TraceOf(run.out, "particles Sparks");
    ASSERT_GE(sparks.size(), 60u) << run.out;
    // Playing from its Play at frame 3 on, through its Stop at frame 13, until the particles of
    // its last emitting frame are gone half a second (15 frames) later. Scripts run before the
    // frame's particle step: frame 12 emitted last, and frame 27's script is the last to see its
    // particles. (The frame tests of the particle system follow the counts themselves.)
    const std::vector<int> playing = PlayingFrames(sparks);
    ASSERT_FALSE(playing.empty()) << run.out;
    EXPECT_EQ(3, playing.front()) << run.out;
    for (size_t i = 1; i < playing.size(); ++i)
        EXPECT_EQ(playing[i - 1] + 1, playing[i]) << run.out;
    EXPECT_NEAR(12 + 15, playing.back(), 1) << run.out;

    // Stopped before it ran a frame: no particle, so it stops with the frame's end.
    EXPECT_EQ(std::vector<int>{3}, PlayingFrames(TraceOf(run.out, "particles Dud"))) << run.out;
}

// Out of view, the procedural system is culled and rebuilt when it comes back: stopped five
// frames later it plays on exactly as long as its twin, whose particles were simulated all along.
// The stretched system (never culled) keeps simulating out of view and ends with them too.
TEST_F(ParticleSystemPlayerTest, ACulledSystemBackInViewPlaysOnLikeItsTwin)
{
    const std::string bundle = MakeBundle(CullingLevel());
    LinkBuiltinResources();
    const PlayerRun run = RunPlayer(bundle, "-frames 190");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Exception")) << run.out;

    const std::vector<std::string> culled = TraceOf(run.out, "cull Culled");
    const std::vector<std::string> twin = TraceOf(run.out, "cull Twin");
    const std::vector<std::string> stretched = TraceOf(run.out, "cull Stretched");
    // The camera saw both movers leave and come back; the twin was never out of view until the
    // quit, which destroys the scene as a level switch does and so takes every renderer out of
    // view after the last frame.
    EXPECT_EQ(std::vector<int>({20, 190}), FramesOf(culled, "invisible")) << run.out;
    EXPECT_EQ(std::vector<int>({20, 190}), FramesOf(stretched, "invisible")) << run.out;
    EXPECT_EQ(std::vector<int>({190}), FramesOf(twin, "invisible")) << run.out;
    EXPECT_EQ(2u, FramesOf(culled, "visible").size()) << run.out;

    const int twinEnd = LastPlayingFrame(twin);
    // Lifetime 1.5 s after the stop at frame 115, at 30 or 60 frames a second.
    EXPECT_GT(twinEnd, 115 + 40) << run.out;
    EXPECT_NEAR(twinEnd, LastPlayingFrame(culled), 1) << run.out;
    EXPECT_NEAR(twinEnd, LastPlayingFrame(stretched), 1) << run.out;
}

// Particles falling on a box collider of the physics stand-in: each frame with hits sends one
// message to the system's game object and one to the ground, however many particles hit.
TEST_F(ParticleSystemPlayerTest, WorldCollisionsSendOneMessagePairPerBodyAndFrame)
{
    const PlayerRun run = RunPlayer(MakeBundle(CollisionLevel({"Sprinkler"}, false)), "-frames 90");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Exception")) << run.out;
    const std::vector<int> atSystem = FramesFrom(CollisionMessages(run.out, "Sprinkler"), "Ground");
    const std::vector<int> atGround = FramesFrom(CollisionMessages(run.out, "Ground"), "Sprinkler");
    // Falling 1 m takes under half a second; 30 particles a second then hit in most frames.
    ASSERT_GE(atSystem.size(), 10u) << run.out;
    EXPECT_EQ(atSystem, atGround) << run.out;
    for (size_t i = 1; i < atSystem.size(); ++i)
        EXPECT_LT(atSystem[i - 1], atSystem[i]) << "two messages in frame " << atSystem[i] << "\n" << run.out;
}

// Particles falling on one child collider of a kinematic body: the messages name the body, whose
// game object receives one per frame, and neither child hears of them.
TEST_F(ParticleSystemPlayerTest, WorldCollisionsWithAChildColliderGoToItsRigidbody)
{
    const PlayerRun run = RunPlayer(MakeBundle(BodyCollisionLevel()), "-frames 90");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Exception")) << run.out;
    const std::vector<std::pair<int, std::string>> atSystem = CollisionMessages(run.out, "Sprinkler");
    const std::vector<int> fromBody = FramesFrom(atSystem, "Body");
    ASSERT_GE(fromBody.size(), 10u) << run.out;
    EXPECT_EQ(fromBody.size(), atSystem.size()) << run.out;
    EXPECT_EQ(fromBody, FramesFrom(CollisionMessages(run.out, "Body"), "Sprinkler")) << run.out;
    for (size_t i = 1; i < fromBody.size(); ++i)
        EXPECT_LT(fromBody[i - 1], fromBody[i]) << "two messages in frame " << fromBody[i] << "\n" << run.out;
    EXPECT_TRUE(CollisionMessages(run.out, "Near").empty()) << run.out;
    EXPECT_TRUE(CollisionMessages(run.out, "Far").empty()) << run.out;
}

// A ground handler that destroys one system and deactivates another in the middle of the frame's
// messages: the frame ends normally, the third system goes on colliding, the other two are silent.
TEST_F(ParticleSystemPlayerTest, AHandlerThatDestroysOrDeactivatesSystemsLeavesTheFrameIntact)
{
    const PlayerRun run =
        RunPlayer(MakeBundle(CollisionLevel({"Doomed", "Victim", "Survivor"}, true)), "-frames 90");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Exception")) << run.out;
    const std::vector<std::pair<int, std::string>> atGround = CollisionMessages(run.out, "Ground");
    int acted = -1;
    for (const auto& message : atGround)
        if (message.second == "acted")
            acted = message.first;
    ASSERT_GT(acted, 0) << run.out;
    const std::vector<int> survivor = FramesFrom(atGround, "Survivor");
    ASSERT_FALSE(survivor.empty()) << run.out;
    EXPECT_GT(survivor.back(), acted + 10) << run.out;
    for (const char* silent : {"Doomed", "Victim"})
    {
        const std::vector<int> frames = FramesFrom(atGround, silent);
        EXPECT_TRUE(frames.empty() || frames.back() <= acted) << silent << "\n" << run.out;
    }
}

}  // namespace
