// The SDK: creation, parameters and ownership of scenes, meshes and skeletons.
#include "Platform/PhysX/NxPhysicsSDK.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxCCDSkeleton.h"
#include "Platform/PhysX/NxClothMesh.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxHeightField.h"
#include "Platform/PhysX/NxMeshDesc.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxTriangleMesh.h"

namespace {

// Creates the single SDK object and manages the lifetime of what it hands out. NxCreatePhysicsSDK
// sets this pointer and registers the callbacks the kit's services use; release() clears both
// before destroying the object. Each create method allocates through m_Allocator and adds the
// result to the list for its kind, and the matching release method takes it out again and frees
// it. Whatever is still listed at the end is freed by the destructor, so an object must leave its
// list before it is deleted on its own.
NxPhysicsSDK* gSdk = nullptr;

// Returns false for an item that is not listed, which is how the release methods recognise foreign
// objects. The order of the rest is kept, so later indices move down: after removing B from A, B,
// C, getScene(1) gives C.
template <class T>
bool RemoveFrom(nxkit::Array<T*>& items, T* item)
{
    auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end())
        return false;
    items.erase(found);
    return true;
}

void SetDefaultParameters(float* parameters)
{
    // Covers all 128 slots, including numbers without an enum name, because m_Parameters has no
    // initial values of its own.
    for (int i = 0; i < NX_PARAMS_NUM_VALUES; ++i)
        parameters[i] = 0.0f;
    parameters[NX_PENALTY_FORCE] = 0.6f;
    parameters[NX_SKIN_WIDTH] = 0.025f;
    // Sleep thresholds are stored squared: 0.15 becomes 0.0225 and 0.14 below becomes 0.0196.
    parameters[NX_DEFAULT_SLEEP_LIN_VEL_SQUARED] = 0.15f * 0.15f;
    parameters[NX_DEFAULT_SLEEP_ANG_VEL_SQUARED] = 0.14f * 0.14f;
    parameters[NX_BOUNCE_THRESHOLD] = -2.0f;
    parameters[NX_DYN_FRICT_SCALING] = 1.0f;
    parameters[NX_STA_FRICT_SCALING] = 1.0f;
    parameters[NX_MAX_ANGULAR_VELOCITY] = 7.0f;
    parameters[NX_CCD_EPSILON] = 0.01f;
    parameters[NX_ADAPTIVE_FORCE] = 1.0f;
}

}  // namespace

// Tests run in order and the first failure decides the error code, so a wrong version is reported
// as such even while an SDK exists. When errorCode is given it is written on success as well.
NxPhysicsSDK* NxCreatePhysicsSDK(uint32_t sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                                 const NxPhysicsSDKDesc& desc, NxSDKCreateError* errorCode)
{
    // Writes to the caller's stream directly, because the stream in effect may be that of an
    // existing SDK or of the cooking library.
    auto fail = [&](NxSDKCreateError error, const char* message) -> NxPhysicsSDK* {
        if (errorCode != nullptr)
            *errorCode = error;
        if (outputStream != nullptr)
            outputStream->reportError(NXE_INVALID_OPERATION, message, nxkit::ShortFileName(__FILE__), __LINE__);
        return nullptr;
    };
    if (sdkVersion != NX_PHYSICS_SDK_VERSION)
        return fail(NXCE_WRONG_VERSION, "NxCreatePhysicsSDK: the kit implements another version");
    if (!desc.isValid())
        return fail(NXCE_DESCRIPTOR_INVALID, "NxCreatePhysicsSDK: invalid SDK description");
    if (gSdk != nullptr)
        return fail(NXCE_IN_USE_ERROR, "NxCreatePhysicsSDK: an SDK exists already");
    // With no SDK alive, the fallback is the cooking library's allocator if one is set, else the
    // default. The SDK keeps a reference to the choice, so that allocator must outlive it.
    NxUserAllocator& used = allocator != nullptr ? *allocator : nxkit::CurrentAllocator();
    gSdk = nxkit::New<NxPhysicsSDK>(used, "NxPhysicsSDK", used, outputStream, desc);
    // New returns null when the allocator does, so gSdk is null again here and a later attempt can
    // still succeed.
    if (gSdk == nullptr)
        return fail(NXCE_RESET_ERROR, "NxCreatePhysicsSDK: out of memory");
    // Registered only once the object exists, so a failed creation leaves the callbacks in effect
    // untouched.
    nxkit::SetSdkCallbacks(&used, outputStream);
    if (errorCode != nullptr)
        *errorCode = NXCE_NO_ERROR;
    return gSdk;
}

NxPhysicsSDK* NxGetPhysicsSDK() { return gSdk; }

// Each list gets the allocator explicitly. A default-constructed StlAllocator would take
// CurrentAllocator(), which is not yet the SDK's at this point, and the lists would then grow
// through a different allocator from the objects they hold.
NxPhysicsSDK::NxPhysicsSDK(NxUserAllocator& allocator, NxUserOutputStream* output, const NxPhysicsSDKDesc& desc)
    : m_Allocator(allocator),
      m_Output(output),
      m_Desc(desc),
      m_Scenes(nxkit::StlAllocator<NxScene*>(allocator)),
      m_TriangleMeshes(nxkit::StlAllocator<NxTriangleMesh*>(allocator)),
      m_ConvexMeshes(nxkit::StlAllocator<NxConvexMesh*>(allocator)),
      m_HeightFields(nxkit::StlAllocator<NxHeightField*>(allocator)),
      m_Skeletons(nxkit::StlAllocator<NxCCDSkeleton*>(allocator)),
      m_ClothMeshes(nxkit::StlAllocator<NxClothMesh*>(allocator))
{
    SetDefaultParameters(m_Parameters);
}

// Deletes directly instead of through the release methods, so no reference count is checked and no
// list changes while it is being walked. The lists' own storage is freed after this body, through
// the allocator each was built with.
NxPhysicsSDK::~NxPhysicsSDK()
{
    // Scenes first: their shapes hold references to the meshes and skeletons.
    for (NxScene* scene : m_Scenes)
        nxkit::Delete(m_Allocator, scene);
    for (NxTriangleMesh* mesh : m_TriangleMeshes)
        nxkit::Delete(m_Allocator, mesh);
    for (NxConvexMesh* mesh : m_ConvexMeshes)
        nxkit::Delete(m_Allocator, mesh);
    for (NxHeightField* field : m_HeightFields)
        nxkit::Delete(m_Allocator, field);
    for (NxCCDSkeleton* skeleton : m_Skeletons)
        nxkit::Delete(m_Allocator, skeleton);
    for (NxClothMesh* mesh : m_ClothMeshes)
        nxkit::Delete(m_Allocator, mesh);
}

// The SDK pointer and everything the SDK created are invalid after this call.
void NxPhysicsSDK::release()
{
    NxUserAllocator& allocator = m_Allocator;
    // Clearing the callbacks first means that errors reported during destruction go to the cooking
    // library's stream, if there is one. The frees are unaffected, as they use m_Allocator.
    if (gSdk == this) {
        gSdk = nullptr;
        nxkit::SetSdkCallbacks(nullptr, nullptr);
    }
    nxkit::Delete(allocator, this);
}

void NxPhysicsSDK::setParameter(NxParameter parameter, float value)
{
    // The cast catches negative values forced into the enum. The test is on range only, so an
    // unnamed number such as 50 is stored like any other, while 128 is refused. NaN and infinity
    // are refused too.
    if (int(parameter) < 0 || parameter >= NX_PARAMS_NUM_VALUES || !std::isfinite(value)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "setParameter: unknown parameter or value not finite");
        return;
    }
    m_Parameters[parameter] = value;
}

float NxPhysicsSDK::getParameter(NxParameter parameter) const
{
    if (int(parameter) < 0 || parameter >= NX_PARAMS_NUM_VALUES) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "getParameter: unknown parameter");
        return 0.0f;
    }
    return m_Parameters[parameter];
}

NxScene* NxPhysicsSDK::createScene(const NxSceneDesc& desc)
{
    if (!desc.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createScene: invalid scene description");
        return nullptr;
    }
    // A failed allocation gives null without an error report, unlike an invalid description.
    NxScene* scene = nxkit::New<NxScene>(m_Allocator, "NxScene", *this, desc, m_Allocator);
    if (scene != nullptr)
        m_Scenes.push_back(scene);
    return scene;
}

void NxPhysicsSDK::releaseScene(NxScene& scene)
{
    // Removal doubles as the ownership test, so a scene that is not listed is reported and never
    // deleted. It also makes sure the destructor will not delete the scene a second time.
    if (!RemoveFrom(m_Scenes, &scene)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseScene: the scene is not from this SDK");
        return;
    }
    nxkit::Delete(m_Allocator, &scene);
}

NxTriangleMesh* NxPhysicsSDK::createTriangleMesh(const NxStream& stream)
{
    // Load is given the same allocator that the release method and the destructor free through;
    // the two have to stay the same.
    NxTriangleMesh* mesh = NxTriangleMesh::Load(stream, m_Allocator);
    if (mesh != nullptr)
        m_TriangleMeshes.push_back(mesh);
    return mesh;
}

void NxPhysicsSDK::releaseTriangleMesh(NxTriangleMesh& mesh)
{
    if (mesh.getReferenceCount() != 0) {
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "releaseTriangleMesh: shapes still use the mesh");
        return;
    }
    if (!RemoveFrom(m_TriangleMeshes, &mesh)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseTriangleMesh: the mesh is not from this SDK");
        return;
    }
    nxkit::Delete(m_Allocator, &mesh);
}

NxConvexMesh* NxPhysicsSDK::createConvexMesh(const NxStream& stream)
{
    NxConvexMesh* mesh = NxConvexMesh::Load(stream, m_Allocator);
    // Null results stay out of the list, so getNbConvexMeshes counts only meshes that were loaded.
    if (mesh != nullptr)
        m_ConvexMeshes.push_back(mesh);
    return mesh;
}

void NxPhysicsSDK::releaseConvexMesh(NxConvexMesh& mesh)
{
    if (mesh.getReferenceCount() != 0) {
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "releaseConvexMesh: shapes still use the mesh");
        return;
    }
    if (!RemoveFrom(m_ConvexMeshes, &mesh)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseConvexMesh: the mesh is not from this SDK");
        return;
    }
    nxkit::Delete(m_Allocator, &mesh);
}

NxHeightField* NxPhysicsSDK::createHeightField(const NxHeightFieldDesc& desc)
{
    // The description is passed on unchecked here, and a null from Create goes straight back to
    // the caller.
    NxHeightField* field = NxHeightField::Create(desc, m_Allocator);
    if (field != nullptr)
        m_HeightFields.push_back(field);
    return field;
}

void NxPhysicsSDK::releaseHeightField(NxHeightField& field)
{
    // Membership first: a field of another SDK must not be read.
    auto found = std::find(m_HeightFields.begin(), m_HeightFields.end(), &field);
    if (found == m_HeightFields.end()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseHeightField: the height field is not from this SDK");
        return;
    }
    // A refused field stays in the list, so it can be released later or is freed with the SDK.
    if (field.getReferenceCount() != 0) {
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "releaseHeightField: shapes still use the height field");
        return;
    }
    // The iterator from the search is still valid, since nothing has altered the list in between.
    m_HeightFields.erase(found);
    nxkit::Delete(m_Allocator, &field);
}

NxClothMesh* NxPhysicsSDK::createClothMesh(const NxStream& stream)
{
    NxClothMesh* mesh = NxClothMesh::Load(stream, m_Allocator);
    if (mesh != nullptr)
        m_ClothMeshes.push_back(mesh);
    return mesh;
}

void NxPhysicsSDK::releaseClothMesh(NxClothMesh& mesh)
{
    if (mesh.getReferenceCount() != 0) {
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "releaseClothMesh: cloths still use the mesh");
        return;
    }
    if (!RemoveFrom(m_ClothMeshes, &mesh)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseClothMesh: the mesh is not from this SDK");
        return;
    }
    nxkit::Delete(m_Allocator, &mesh);
}

NxCCDSkeleton* NxPhysicsSDK::createCCDSkeleton(const NxSimpleTriangleMesh& mesh)
{
    // The copy below relies on this check: it guarantees readable strides, at least one vertex and
    // one triangle, and indices within the vertex count.
    if (!mesh.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createCCDSkeleton: invalid triangle set");
        return nullptr;
    }
    NxCCDSkeleton* skeleton = nxkit::New<NxCCDSkeleton>(m_Allocator, "NxCCDSkeleton", m_Allocator);
    if (skeleton == nullptr)
        return nullptr;
    skeleton->m_Vertices.resize(mesh.numVertices);
    for (uint32_t i = 0; i < mesh.numVertices; ++i) {
        const float* p = mesh.GetPoint(i);
        skeleton->m_Vertices[i] = Vector3f(p[0], p[1], p[2]);
    }
    skeleton->m_Indices.resize(size_t(mesh.numTriangles) * 3);
    // Triangle i fills entries 3 * i to 3 * i + 2, so triangle 2 goes to 6, 7 and 8. GetTriangle
    // widens 16-bit indices, so the skeleton holds a single index format and no longer needs the
    // caller's arrays.
    for (uint32_t i = 0; i < mesh.numTriangles; ++i)
        mesh.GetTriangle(i, &skeleton->m_Indices[3 * i]);
    m_Skeletons.push_back(skeleton);
    return skeleton;
}

// Use by shapes does not block the release, unlike with meshes and height fields; the shapes are
// detached instead. That takes a walk over every shape of every actor in all of this SDK's scenes,
// so the cost grows with their content.
void NxPhysicsSDK::releaseCCDSkeleton(NxCCDSkeleton& skeleton)
{
    if (!RemoveFrom(m_Skeletons, &skeleton)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseCCDSkeleton: the skeleton is not from this SDK");
        return;
    }
    // Shapes that still carry it let go, so that none is left pointing at freed memory.
    for (NxScene* scene : m_Scenes) {
        NxActor** actors = scene->getActors();
        for (uint32_t a = 0; a < scene->getNbActors(); ++a) {
            NxShape* const* shapes = actors[a]->getShapes();
            for (uint32_t s = 0; s < actors[a]->getNbShapes(); ++s)
                if (shapes[s]->getCCDSkeleton() == &skeleton)
                    shapes[s]->setCCDSkeleton(nullptr);
        }
    }
    // Has to come last: until the walk is done, shapes still hold this address and setCCDSkeleton
    // is called on them.
    nxkit::Delete(m_Allocator, &skeleton);
}
