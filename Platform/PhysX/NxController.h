// Character controllers of the kit: a capsule kept upright along an up axis, moved through a
// scene by collide-and-slide instead of by the dynamics, with a kinematic actor of its own that
// carries its shape. The controller manager makes and releases them. Main thread only.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxMath.h"

class NxActor;
class NxController;
class NxShape;

/// Positions of controllers, in double precision.
struct NxExtendedVec3 {
    double x = 0.0, y = 0.0, z = 0.0;
    NxExtendedVec3() = default;
    NxExtendedVec3(double inX, double inY, double inZ) : x(inX), y(inY), z(inZ) {}
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

enum NxHeightFieldAxis { NX_X = 0, NX_Y = 1, NX_Z = 2 };
enum NxControllerType { NX_CONTROLLER_CAPSULE = 1 };
/// Easy: a capsule slides up whatever its slope limit lets it; constrained: no higher than the
/// step offset above its bottom in one move.
enum NxCapsuleClimbingMode { CLIMB_EASY = 0, CLIMB_CONSTRAINED = 1 };
/// The collision flags of a move.
enum NxControllerFlag { NXCC_COLLISION_SIDES = 1 << 0, NXCC_COLLISION_UP = 1 << 1, NXCC_COLLISION_DOWN = 1 << 2 };
enum NxControllerAction { NX_ACTION_NONE = 0, NX_ACTION_PUSH = 1 };
/// How a controller meets the shapes of other controllers: always, never, or by their groups.
enum NxCCTInteractionFlag {
    NXIF_INTERACTION_INCLUDE = 0,
    NXIF_INTERACTION_EXCLUDE = 1,
    NXIF_INTERACTION_USE_FILTER = 2
};

/// A shape a move touched: the touch point on it, its normal toward the controller, and the
/// unit direction and distance the controller moved in the sweep that met it.
struct NxControllerShapeHit {
    NxController* controller = nullptr;
    NxShape* shape = nullptr;
    NxExtendedVec3 worldPos;
    Vector3f worldNormal;
    uint32_t id = 0;
    Vector3f dir;
    float length = 0.0f;
};

struct NxControllersHit {
    NxController* controller = nullptr;
    NxController* other = nullptr;
};

/// Called during a move, once per shape it touched; the answers are not used.
class NxUserControllerHitReport {
public:
    virtual ~NxUserControllerHitReport() = default;
    virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
    virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;
};

class NxControllerDesc {
public:
    virtual ~NxControllerDesc() = default;
    NxControllerType getType() const { return m_Type; }
    /// A finite position, slope limit, skin width and step offset, none of them negative.
    virtual bool isValid() const;

    NxExtendedVec3 position;
    NxHeightFieldAxis upDirection = NX_Y;
    /// Cosine of the steepest walkable slope; 0 lets the controller walk any slope.
    float slopeLimit = 0.707f;
    /// The gap the controller keeps from the shapes it touches.
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    NxUserControllerHitReport* callback = nullptr;
    uint32_t interactionFlag = NXIF_INTERACTION_INCLUDE;
    void* userData = nullptr;

protected:
    explicit NxControllerDesc(NxControllerType type) : m_Type(type) {}

private:
    NxControllerType m_Type;
};

class NxCapsuleControllerDesc : public NxControllerDesc {
public:
    NxCapsuleControllerDesc() : NxControllerDesc(NX_CONTROLLER_CAPSULE) {}
    /// The common rules, and a positive radius and height.
    bool isValid() const override;

    float radius = 0.0f;
    /// The height of the cylinder between the two half spheres.
    float height = 0.0f;
    NxCapsuleClimbingMode climbingMode = CLIMB_EASY;
};

class NxController {
public:
    virtual ~NxController() = default;

    virtual NxControllerType getType() const = 0;
    /// Moves by disp: up first (with the step offset when it also moves sideways), then sideways,
    /// sliding along what it meets, then down again, keeping the skin width from every shape of
    /// the active groups. Passes shorter than minDist are skipped. The flags tell where it met
    /// something; the hit report hears of each touched shape once, after the move. A step that
    /// lands on a slope steeper than the limit (or, constrained, higher than the step offset) is
    /// taken back and the move made without it. Moves are not smoothed: sharpness is not used.
    virtual void move(const Vector3f& disp, uint32_t activeGroups, float minDist, uint32_t& collisionFlags,
                      float sharpness = 1.0f, const void* groupsMask = nullptr) = 0;
    /// Puts the controller there without meeting anything; false for a position that is not finite.
    virtual bool setPosition(const NxExtendedVec3& position) = 0;
    /// The position after the last move or placement (moves are not smoothed here, so the filtered
    /// and the debug positions agree).
    virtual const NxExtendedVec3& getPosition() const = 0;
    virtual const NxExtendedVec3& getDebugPosition() const = 0;
    /// The kinematic actor whose only shape is the controller's.
    virtual NxActor* getActor() const = 0;
    /// Off: moves go through everything, and other controllers pass this one.
    virtual void setCollision(bool enabled) = 0;
    virtual bool getCollision() const = 0;
    /// The settings the controller was made with.
    virtual float getSlopeLimit() const = 0;
    virtual float getSkinWidth() const = 0;
    virtual float getStepOffset() const = 0;
    virtual void setInteraction(NxCCTInteractionFlag flag) = 0;
    virtual NxCCTInteractionFlag getInteraction() const = 0;
    /// The scene changed under the controller; it keeps nothing of the scene between moves.
    virtual void reportSceneChanged() = 0;
    virtual void* getUserData() const = 0;
};

class NxCapsuleController : public NxController {
public:
    /// False (nothing changes) for a radius or height that is not positive.
    virtual bool setRadius(float radius) = 0;
    virtual float getRadius() const = 0;
    virtual bool setHeight(float height) = 0;
    virtual float getHeight() const = 0;
    virtual NxCapsuleClimbingMode getClimbingMode() const = 0;
    virtual bool setClimbingMode(NxCapsuleClimbingMode mode) = 0;
};
