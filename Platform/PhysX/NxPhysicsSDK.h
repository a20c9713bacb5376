// The kit's root object: parameters, scenes and the meshes and skeletons scenes share. One SDK
// exists at a time; everything it creates is allocated through its allocator and freed by release().
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxKitServices.h"

class NxCCDSkeleton;
class NxClothMesh;
class NxConvexMesh;
class NxHeightField;
class NxScene;
class NxStream;
class NxTriangleMesh;
struct NxHeightFieldDesc;
struct NxSceneDesc;
struct NxSimpleTriangleMesh;

/// The interface version the kit implements; creation with any other version fails.
const uint32_t NX_PHYSICS_SDK_VERSION = 0x02080300;

enum NxParameter {
    NX_PENALTY_FORCE = 0,
    NX_SKIN_WIDTH = 1,
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
    NX_BOUNCE_THRESHOLD = 4,
    NX_DYN_FRICT_SCALING = 5,
    NX_STA_FRICT_SCALING = 6,
    NX_MAX_ANGULAR_VELOCITY = 7,
    NX_CONTINUOUS_CD = 8,
    NX_CCD_EPSILON = 73,
    NX_ADAPTIVE_FORCE = 98,
    NX_PARAMS_NUM_VALUES = 128
};

enum NxSDKCreateError {
    NXCE_NO_ERROR = 0,
    NXCE_PHYSX_NOT_FOUND = 1,
    NXCE_WRONG_VERSION = 2,
    NXCE_DESCRIPTOR_INVALID = 3,
    NXCE_CONNECTION_ERROR = 4,
    NXCE_RESET_ERROR = 5,
    NXCE_IN_USE_ERROR = 6,
    NXCE_BUNDLE_ERROR = 7
};

/// Creation settings. The stand-in has no hardware back end; the values are kept, not used.
struct NxPhysicsSDKDesc {
    uint32_t hwPageSize = 65536;
    uint32_t hwPageMax = 256;
    uint32_t hwConvexMax = 2048;
    uint32_t cookerThreadMask = 0;
    uint32_t flags = 0x80000000u;
    uint32_t gpuHeapSize = 128;
    int32_t meshCacheSize = -1;

    bool isValid() const { return true; }
};

class NxPhysicsSDK {
public:
    /// Releases every scene, mesh and skeleton, then the SDK itself.
    void release();

    /// Unknown parameters are refused with an error report (and read as 0).
    void setParameter(NxParameter parameter, float value);
    float getParameter(NxParameter parameter) const;
    /// The settings the SDK was created with.
    const NxPhysicsSDKDesc& getDesc() const { return m_Desc; }

    /// Null for an invalid description.
    NxScene* createScene(const NxSceneDesc& desc);
    void releaseScene(NxScene& scene);
    uint32_t getNbScenes() const { return uint32_t(m_Scenes.size()); }
    NxScene* getScene(uint32_t index) const { return index < m_Scenes.size() ? m_Scenes[index] : nullptr; }

    /// Null (with an error report) when the stream holds no intact cooked mesh of the kind.
    NxTriangleMesh* createTriangleMesh(const NxStream& stream);
    /// Refused with an error report while shapes still use the mesh.
    void releaseTriangleMesh(NxTriangleMesh& mesh);
    uint32_t getNbTriangleMeshes() const { return uint32_t(m_TriangleMeshes.size()); }
    NxConvexMesh* createConvexMesh(const NxStream& stream);
    void releaseConvexMesh(NxConvexMesh& mesh);
    uint32_t getNbConvexMeshes() const { return uint32_t(m_ConvexMeshes.size()); }

    /// Null (with an error report) for an invalid description.
    NxHeightField* createHeightField(const NxHeightFieldDesc& desc);
    /// Refused with an error report while shapes still use the field.
    void releaseHeightField(NxHeightField& field);
    uint32_t getNbHeightFields() const { return uint32_t(m_HeightFields.size()); }

    /// Null (with an error report) when the stream holds no intact cooked cloth mesh.
    NxClothMesh* createClothMesh(const NxStream& stream);
    /// Refused with an error report while cloths still use the mesh.
    void releaseClothMesh(NxClothMesh& mesh);
    uint32_t getNbClothMeshes() const { return uint32_t(m_ClothMeshes.size()); }

    /// A copy of the triangle set; null for an invalid one.
    NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh);
    /// Shapes still carrying the skeleton lose it.
    void releaseCCDSkeleton(NxCCDSkeleton& skeleton);
    uint32_t getNbCCDSkeletons() const { return uint32_t(m_Skeletons.size()); }

    NxUserAllocator& getAllocator() const { return m_Allocator; }
    NxUserOutputStream* getOutputStream() const { return m_Output; }

    NxPhysicsSDK(NxUserAllocator& allocator, NxUserOutputStream* output, const NxPhysicsSDKDesc& desc);
    ~NxPhysicsSDK();

private:
    NxUserAllocator& m_Allocator;
    NxUserOutputStream* m_Output;
    NxPhysicsSDKDesc m_Desc;
    float m_Parameters[NX_PARAMS_NUM_VALUES];
    nxkit::Array<NxScene*> m_Scenes;
    nxkit::Array<NxTriangleMesh*> m_TriangleMeshes;
    nxkit::Array<NxConvexMesh*> m_ConvexMeshes;
    nxkit::Array<NxHeightField*> m_HeightFields;
    nxkit::Array<NxCCDSkeleton*> m_Skeletons;
    nxkit::Array<NxClothMesh*> m_ClothMeshes;
};

/// Creates the SDK; null when the version differs, the description is invalid or an SDK exists
/// already (errorCode, when given, tells which). Without an allocator the kit's default is used.
NxPhysicsSDK* NxCreatePhysicsSDK(uint32_t sdkVersion, NxUserAllocator* allocator = nullptr,
                                 NxUserOutputStream* outputStream = nullptr,
                                 const NxPhysicsSDKDesc& desc = NxPhysicsSDKDesc(),
                                 NxSDKCreateError* errorCode = nullptr);
/// The SDK that exists, or null.
NxPhysicsSDK* NxGetPhysicsSDK();
