// Mesh bindings. Script access to vertex and index data needs the mesh's readable flag: without
// it the call logs an error naming the mesh and answers an empty array or does nothing. Setters
// hand the array to the mesh operation, which checks and copies it.
#include "Runtime/ScriptBindings/MeshBindings.h"

#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshCombiner.h"
#include "Runtime/Meshes/TriangleStrips.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/ScriptBindings/BindingArrays.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Lets managed code create, read and change meshes through native functions that
// RegisterMeshBindings binds by name. Most of them first resolve the managed self to a Mesh and
// return a neutral value when there is none. Array getters copy native data into a new managed
// array, through CopyChannelOut for plain vertex channels, ColorsOut for colours and IndexArray
// for indices, so a script that edits the result changes nothing until it passes the array to a
// setter. The functions keep no state of their own between calls; everything lives in the mesh.
const CommonScriptingClasses& Classes() { return GetScriptingManager().GetCommonClasses(); }

// The element record of Mesh.CombineMeshes.
struct ScriptingCombineInstance {
    // The records are read straight out of the managed array's memory, so the order, sizes and
    // padding of these fields must match the managed struct. The two integers sit at offsets 0 and
    // 4, with the matrix after them.
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};

// False, after logging the call's error with the mesh's name, when scripts may not touch the data.
bool CheckMeshReadable(const Mesh& mesh, const char* what)
{
    if (mesh.GetIsReadable())
        return true;
    // With what = "access normals" and a mesh named Rock this logs "Not allowed to access normals
    // on mesh 'Rock'". No exception is raised, so the script runs on and the caller must choose
    // what to answer.
    ErrorStringObject(FormatString("Not allowed to %s on mesh '%s'", what, mesh.GetName()).c_str(),
                      const_cast<Mesh*>(&mesh));
    return false;
}

// The channel's elements, one per vertex, read with the stride of the stream that holds it; an
// empty array when the mesh has no such channel.
template <class T>
MonoArray* CopyChannelOut(const Mesh& mesh, int channel, MonoClass* elementClass)
{
    const VertexData& data = mesh.GetVertexData();
    // Both tests are needed: a channel may be part of the layout while no buffer is allocated, and
    // the iterator would then start from a null base.
    if (!data.HasChannel(channel) || data.GetDataPtr() == nullptr)
        return NewPlainArray<T>(elementClass, nullptr, 0);
    const uint32_t count = mesh.GetVertexCount();
    std::vector<T> elements(count);
    // Vertex streams can be interleaved. With position and normal stored as two 12-byte vectors
    // side by side, successive positions lie 24 bytes apart, so a block copy of count * sizeof(T)
    // bytes would pick up normals as well.
    StrideIterator<T> source = data.MakeStrideIterator<T>(channel);
    for (uint32_t i = 0; i < count; ++i, ++source)
        elements[i] = *source;
    // The vector dies on return, so the managed array has to hold its own copy of the elements. A
    // mesh with no vertices gives an empty array here.
    return NewPlainArray(elementClass, elements.data(), elements.size());
}

// Scripts see indices as signed Int32 while the mesh works with uint32_t. The two have the same
// size, so the bits are reinterpreted and not converted one by one. An empty vector becomes an
// empty array, which is how the index getters answer for an unreadable mesh.
MonoArray* IndexArray(const std::vector<uint32_t>& indices)
{
    return NewPlainArray(Classes().systemInt32, reinterpret_cast<const int32_t*>(indices.data()), indices.size());
}

// The int32_t only satisfies the template: with no data and a length of zero no element is read,
// and the array's managed type comes from elementClass alone.
MonoArray* EmptyArray(MonoClass* elementClass) { return NewPlainArray<int32_t>(elementClass, nullptr, 0); }

// Mesh: creation, state and vertex channels.

void Mesh_Internal_Create(MonoObject* mono)
{
    Object* object = Object::Produce(Mesh::kClassID, 0, kMemGeometry, kCreateObjectDefault);
    // Leaving here means no native mesh is attached to the managed object.
    if (object == nullptr)
        return;
    Mesh* mesh = static_cast<Mesh*>(object);
    // The order matters: the mesh gets its default state first, then its tie to the managed
    // object, and is awakened last, so that AwakeAfterLoad finds both in place.
    mesh->Reset();
    AttachScriptingWrapper(mono, mesh);
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void Mesh_Clear(MonoObject* self, MonoBoolean keepVertexLayout)
{
    if (Mesh* mesh = Self<Mesh>(self))
        mesh->Clear(keepVertexLayout != 0);
}

void Mesh_ClearWithChannels(MonoObject* self, MonoBoolean normals, MonoBoolean colors, MonoBoolean uv, MonoBoolean uv2)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return;
    // One bit per requested channel: normals and uv true with the other two false gives
    // kShaderChannelNormalMask | kShaderChannelTexCoord0Mask. Positions and tangents have no
    // parameter here, so their bits are not set by this call. The casts give both branches of each
    // conditional the same unsigned type.
    uint32_t channels = 0;
    channels |= normals ? uint32_t(kShaderChannelNormalMask) : 0u;
    channels |= colors ? uint32_t(kShaderChannelColorMask) : 0u;
    channels |= uv ? uint32_t(kShaderChannelTexCoord0Mask) : 0u;
    channels |= uv2 ? uint32_t(kShaderChannelTexCoord1Mask) : 0u;
    mesh->ClearWithChannels(channels);
}

// Answers two managed properties, isReadable and canAccess, so a change here alters both. It logs
// nothing, which lets a script ask before it touches the data. A missing mesh counts as not
// readable.
MonoBoolean Mesh_get_isReadable(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    return mesh != nullptr && mesh->GetIsReadable();
}

// Common body of the vertex, normal, tangent and uv getters. T, Channel and elementClass must
// describe the same element, because raw memory of type T is copied into an array of elementClass.
// The script gets null only when there is no mesh; a refused access or an absent channel gives an
// empty array, so its length can be tested without a null check.
template <class T, int Channel>
MonoArray* Mesh_GetChannel(MonoObject* self, const char* what, MonoClass* elementClass)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return nullptr;
    if (!CheckMeshReadable(*mesh, what))
        return EmptyArray(elementClass);
    return CopyChannelOut<T>(*mesh, Channel, elementClass);
}

MonoArray* Mesh_get_vertices(MonoObject* self)
{
    return Mesh_GetChannel<Vector3f, kShaderChannelVertex>(self, "access vertices", Classes().vector3);
}

void Mesh_set_vertices(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self<Mesh>(self);
    // The null test must stay on the left, since the readable check takes the mesh by reference.
    // The getter uses the same words, so the log does not tell a read from a write.
    if (mesh != nullptr && CheckMeshReadable(*mesh, "access vertices"))
        mesh->SetVertices(PlainArrayElements<Vector3f>(values), PlainArrayLength(values));
}

MonoArray* Mesh_get_normals(MonoObject* self)
{
    return Mesh_GetChannel<Vector3f, kShaderChannelNormal>(self, "access normals", Classes().vector3);
}

void Mesh_set_normals(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh != nullptr && CheckMeshReadable(*mesh, "access normals"))
        mesh->SetNormals(PlainArrayElements<Vector3f>(values), PlainArrayLength(values));
}

MonoArray* Mesh_get_tangents(MonoObject* self)
{
    // Tangents have four components per vertex where normals have three, so both the native type
    // and the managed class differ from the getter above.
    return Mesh_GetChannel<Vector4f, kShaderChannelTangent>(self, "access tangents", Classes().vector4);
}

void Mesh_set_tangents(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh != nullptr && CheckMeshReadable(*mesh, "access tangents"))
        mesh->SetTangents(PlainArrayElements<Vector4f>(values), PlainArrayLength(values));
}

MonoArray* Mesh_get_uv(MonoObject* self)
{
    return Mesh_GetChannel<Vector2f, kShaderChannelTexCoord0>(self, "access uv", Classes().vector2);
}

void Mesh_set_uv(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self<Mesh>(self);
    // The native call counts texture coordinate sets from zero: the managed uv is set 0, and uv2
    // is set 1.
    if (mesh != nullptr && CheckMeshReadable(*mesh, "access uv"))
        mesh->SetUV(0, PlainArrayElements<Vector2f>(values), PlainArrayLength(values));
}

MonoArray* Mesh_get_uv2(MonoObject* self)
{
    return Mesh_GetChannel<Vector2f, kShaderChannelTexCoord1>(self, "access uv2", Classes().vector2);
}

void Mesh_set_uv2(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self<Mesh>(self);
    // Index 1 here has to stay paired with kShaderChannelTexCoord1 in the getter, or a script
    // would read back a different set from the one it wrote.
    if (mesh != nullptr && CheckMeshReadable(*mesh, "access uv2"))
        mesh->SetUV(1, PlainArrayElements<Vector2f>(values), PlainArrayLength(values));
}

// The result goes through a pointer instead of the return value. Without a mesh, *value is left as
// the caller passed it. The readable flag is not consulted, because no vertex data is read here.
void Mesh_INTERNAL_get_bounds(MonoObject* self, AABB* value)
{
    if (Mesh* mesh = Self<Mesh>(self))
        *value = mesh->GetBounds();
}

void Mesh_INTERNAL_set_bounds(MonoObject* self, const AABB* value)
{
    if (Mesh* mesh = Self<Mesh>(self))
        mesh->SetBounds(*value);
}

// Serves both colors and colors32 from the one colour channel. T decides the pointer type passed
// to ExtractColorArray and so the form in which the colours arrive, which is why this does not go
// through CopyChannelOut and its direct element reads.
template <class T>
MonoArray* ColorsOut(MonoObject* self, MonoClass* elementClass)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return nullptr;
    // The readable test comes first, so an unreadable mesh is logged even if it has no colours. A
    // readable mesh without the channel gives an empty array silently.
    if (!CheckMeshReadable(*mesh, "access colors") || !mesh->GetVertexData().HasChannel(kShaderChannelColor))
        return EmptyArray(elementClass);
    // ExtractColorArray receives a bare pointer and no length, so the buffer must already hold one
    // element per vertex.
    std::vector<T> colors(mesh->GetVertexCount());
    mesh->ExtractColorArray(colors.data());
    return NewPlainArray(elementClass, colors.data(), colors.size());
}

MonoArray* Mesh_get_colors(MonoObject* self) { return ColorsOut<ColorRGBA>(self, Classes().color); }

void Mesh_set_colors(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh != nullptr && CheckMeshReadable(*mesh, "access colors"))
        mesh->SetColors(PlainArrayElements<ColorRGBA>(values), PlainArrayLength(values));
}

MonoArray* Mesh_get_colors32(MonoObject* self) { return ColorsOut<ColorRGBA32>(self, Classes().color32); }

void Mesh_set_colors32(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self<Mesh>(self);
    // The message says "access colors" for the 32-bit form too, so both colour properties look
    // alike in the log.
    if (mesh != nullptr && CheckMeshReadable(*mesh, "access colors"))
        mesh->SetColors32(PlainArrayElements<ColorRGBA32>(values), PlainArrayLength(values));
}

void Mesh_RecalculateBounds(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    // Deriving the bounds from the mesh data is gated, whereas assigning them through
    // INTERNAL_set_bounds is not.
    if (mesh != nullptr && CheckMeshReadable(*mesh, "call RecalculateBounds()"))
        mesh->RecalculateBounds();
}

void Mesh_RecalculateNormals(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh != nullptr && CheckMeshReadable(*mesh, "call RecalculateNormals()"))
        mesh->RecalculateNormals();
}

// The empty body stays registered so that a managed call to Mesh.Optimize still finds its internal
// call.
void Mesh_Optimize(MonoObject*) {}

// Mesh: indices and sub-meshes.

MonoArray* Mesh_get_triangles(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return nullptr;
    std::vector<uint32_t> triangles;
    // A refusal leaves the vector empty and still goes through IndexArray, so the script receives
    // an array of length zero. Null is kept for the case without a mesh.
    if (CheckMeshReadable(*mesh, "access triangles"))
        mesh->GetTriangles(triangles);
    return IndexArray(triangles);
}

void Mesh_set_triangles(MonoObject* self, MonoArray* triangles)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr || !CheckMeshReadable(*mesh, "access triangles"))
        return;
    // Assigning the whole list discards the earlier sub-mesh layout: a mesh with three sub-meshes
    // ends up with one that holds all the given triangles. The count is set first so that sub-mesh
    // 0 exists when SetTriangles fills it, even on a mesh that had none.
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(PlainArrayElements<uint32_t>(triangles), PlainArrayLength(triangles), 0);
}

MonoArray* Mesh_GetTriangles(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return nullptr;
    std::vector<uint32_t> triangles;
    // Unlike get_triangles, this reads a single sub-mesh; the index is handed to the mesh as the
    // script gave it.
    if (CheckMeshReadable(*mesh, "call GetTriangles()"))
        mesh->GetTriangles(triangles, subMesh);
    return IndexArray(triangles);
}

void Mesh_SetTriangles(MonoObject* self, MonoArray* triangles, int subMesh)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh != nullptr && CheckMeshReadable(*mesh, "call SetTriangles()"))
        mesh->SetTriangles(PlainArrayElements<uint32_t>(triangles), PlainArrayLength(triangles), subMesh);
}

MonoArray* Mesh_GetIndices(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return nullptr;
    std::vector<uint32_t> indices;
    // The array carries no hint of how its indices form primitives; a script learns that from
    // GetTopology for the same sub-mesh.
    if (CheckMeshReadable(*mesh, "call GetIndices()"))
        mesh->GetIndices(indices, subMesh);
    return IndexArray(indices);
}

void Mesh_SetIndices(MonoObject* self, MonoArray* indices, int topology, int subMesh)
{
    Mesh* mesh = Self<Mesh>(self);
    // The managed signature puts topology before subMesh and the native call takes them the other
    // way round. Both arrive as int, so only the cast to MeshTopology shows which is which.
    if (mesh != nullptr && CheckMeshReadable(*mesh, "call SetIndices()"))
        mesh->SetIndices(PlainArrayElements<uint32_t>(indices), PlainArrayLength(indices), subMesh,
                         MeshTopology(topology), Mesh::kIndicesMarkCollisionStale);
}

int Mesh_GetTopology(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return 0;
    // With two sub-meshes, 0 and 1 pass, while -1 and 2 are logged and answered with 0. The test
    // guards the GetSubMesh call below. A missing mesh also gives 0, but without this message.
    if (subMesh < 0 || subMesh >= mesh->GetSubMeshCount()) {
        ErrorString("Failed getting topology. Submesh index is out of bounds.");
        return 0;
    }
    return mesh->GetSubMesh(subMesh).topology;
}

int Mesh_get_vertexCount(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    // A count exposes no vertex data, so it is available for unreadable meshes too.
    return mesh != nullptr ? int(mesh->GetVertexCount()) : 0;
}

int Mesh_get_subMeshCount(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    return mesh != nullptr ? mesh->GetSubMeshCount() : 0;
}

void Mesh_set_subMeshCount(MonoObject* self, int count)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return;
    // This has to come before the cast below: -1 as uint32_t would ask for 4294967295 sub-meshes.
    if (count < 0) {
        ErrorStringObject("subMeshCount can't be set to negative value", mesh);
        return;
    }
    mesh->SetSubMeshCount(uint32_t(count));
}

void Mesh_SetTriangleStrip(MonoObject* self, MonoArray* strip, int subMesh)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return;
    std::vector<uint32_t> triangles;
    // The mesh is given a triangle list, so the strip is expanded first. The strip 0, 1, 2, 3
    // stands for two triangles that share the edge 1-2, which takes six list indices. A null strip
    // leaves the list empty, and SetTriangles is then called with a count of zero.
    if (const uint32_t* indices = PlainArrayElements<uint32_t>(strip))
        StripToTriangleList(indices, int(PlainArrayLength(strip)), triangles);
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), subMesh);
}

MonoArray* Mesh_GetTriangleStrip(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return nullptr;
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles, subMesh);
    // The strip is built anew from the triangle list, so it need not repeat the index order of a
    // strip that was set earlier.
    std::vector<uint32_t> strip;
    TriangleListToStrip(triangles.data(), int(triangles.size()), strip);
    return IndexArray(strip);
}

void Mesh_CombineMeshes(MonoObject* self, MonoArray* combine, MonoBoolean mergeSubMeshes, MonoBoolean useMatrices)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return;
    CombineInstances instances(PlainArrayLength(combine));
    const ScriptingCombineInstance* elements = PlainArrayElements<ScriptingCombineInstance>(combine);
    // The records are converted one by one because the native instance holds a PPtr<Mesh> where
    // the managed one holds an instance ID. For an empty array the loop does not run, and
    // CombineMeshes still gets the empty set.
    for (size_t i = 0; i < instances.size(); ++i) {
        instances[i].mesh = PPtr<Mesh>(elements[i].meshInstanceID);
        instances[i].subMeshIndex = elements[i].subMeshIndex;
        instances[i].transform = elements[i].transform;
    }
    // The mesh the script called this on is the destination; the sources are the ones listed in
    // instances.
    CombineMeshes(instances, *mesh, mergeSubMeshes != 0, useMatrices != 0);
}

// Mesh: skinning and blend shapes (not gated by the readable flag).

MonoArray* Mesh_get_boneWeights(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return nullptr;
    // The array is as long as the stored skin, not the vertex count, so a mesh without skin data
    // gives an empty array. BoneInfluence must keep the memory layout of the managed BoneWeight,
    // since the elements are copied raw.
    const dynamic_array<BoneInfluence>& skin = mesh->GetSkin();
    return NewPlainArray(Classes().boneWeight, skin.data(), skin.size());
}

void Mesh_set_boneWeights(MonoObject* self, MonoArray* weights)
{
    if (Mesh* mesh = Self<Mesh>(self))
        mesh->SetBoneWeightsChecked(PlainArrayElements<BoneInfluence>(weights), PlainArrayLength(weights));
}

MonoArray* Mesh_get_bindposes(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return nullptr;
    const dynamic_array<Matrix4x4f>& poses = mesh->GetBindPoses();
    // Also a raw copy, so Matrix4x4f and the managed Matrix4x4 must agree on element order.
    return NewPlainArray(Classes().matrix4x4, poses.data(), poses.size());
}

void Mesh_set_bindposes(MonoObject* self, MonoArray* poses)
{
    if (Mesh* mesh = Self<Mesh>(self))
        mesh->SetBindPoses(PlainArrayElements<Matrix4x4f>(poses), PlainArrayLength(poses));
}

void Mesh_MarkDynamic(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    // Tests the flag directly and not through CheckMeshReadable, so on an unreadable mesh the call
    // is skipped without a log line.
    if (mesh != nullptr && mesh->GetIsReadable())
        mesh->MarkDynamic();
}

void Mesh_UploadMeshData(MonoObject* self, MonoBoolean markNoLongerReadable)
{
    Mesh* mesh = Self<Mesh>(self);
    // Silent for an unreadable mesh as well. Once the flag is off, further calls stop here and the
    // gated getters answer with empty arrays.
    if (mesh != nullptr && mesh->GetIsReadable())
        mesh->UploadMeshData(markNoLongerReadable != 0);
}

int Mesh_get_blendShapeCount(MonoObject* self)
{
    Mesh* mesh = Self<Mesh>(self);
    // This counts the same channels that GetBlendShapeName indexes, so its valid indices run from
    // 0 to this value minus one.
    return mesh != nullptr ? int(mesh->GetBlendShapeData().channels.size()) : 0;
}

MonoString* Mesh_GetBlendShapeName(MonoObject* self, int index)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return nullptr;
    const BlendShapeData& shapes = mesh->GetBlendShapeData();
    // With three channels, index 2 passes and 3 raises. A bad index is an exception here, whereas
    // GetTopology logs it and answers 0. The return after the raise keeps the index away from the
    // name lookup.
    if (index < 0 || size_t(index) >= shapes.channels.size()) {
        RaiseArgumentException("Blend shape data index out of range.");
        return nullptr;
    }
    return CreateScriptingStringFromUtf8(GetBlendShapeChannelName(shapes, index));
}

int Mesh_GetBlendShapeIndex(MonoObject* self, MonoString* name)
{
    Mesh* mesh = Self<Mesh>(self);
    if (mesh == nullptr)
        return -1;
    // The converted text is kept in a local so that the pointer from c_str() stays valid
    // throughout the search.
    const EngineString text = ConvertScriptingStringToUtf8(name);
    return GetBlendShapeChannelIndex(mesh->GetBlendShapeData(), text.c_str());
}

}  // namespace

// Each name must match the managed class and method exactly, and each function's parameters must
// match the managed declaration. The casts to const void* erase the signatures, so the compiler
// cannot catch a mismatch.
void RegisterMeshBindings()
{
    Add("OrvelEngine.Mesh::Internal_Create", reinterpret_cast<const void*>(&Mesh_Internal_Create));
    Add("OrvelEngine.Mesh::Clear", reinterpret_cast<const void*>(&Mesh_Clear));
    Add("OrvelEngine.Mesh::ClearWithChannels", reinterpret_cast<const void*>(&Mesh_ClearWithChannels));
    Add("OrvelEngine.Mesh::get_isReadable", reinterpret_cast<const void*>(&Mesh_get_isReadable));
    Add("OrvelEngine.Mesh::get_canAccess", reinterpret_cast<const void*>(&Mesh_get_isReadable));
    Add("OrvelEngine.Mesh::get_vertices", reinterpret_cast<const void*>(&Mesh_get_vertices));
    Add("OrvelEngine.Mesh::set_vertices", reinterpret_cast<const void*>(&Mesh_set_vertices));
    Add("OrvelEngine.Mesh::get_normals", reinterpret_cast<const void*>(&Mesh_get_normals));
    Add("OrvelEngine.Mesh::set_normals", reinterpret_cast<const void*>(&Mesh_set_normals));
    Add("OrvelEngine.Mesh::get_tangents", reinterpret_cast<const void*>(&Mesh_get_tangents));
    Add("OrvelEngine.Mesh::set_tangents", reinterpret_cast<const void*>(&Mesh_set_tangents));
    Add("OrvelEngine.Mesh::get_uv", reinterpret_cast<const void*>(&Mesh_get_uv));
    Add("OrvelEngine.Mesh::set_uv", reinterpret_cast<const void*>(&Mesh_set_uv));
    Add("OrvelEngine.Mesh::get_uv2", reinterpret_cast<const void*>(&Mesh_get_uv2));
    Add("OrvelEngine.Mesh::set_uv2", reinterpret_cast<const void*>(&Mesh_set_uv2));
    Add("OrvelEngine.Mesh::INTERNAL_get_bounds", reinterpret_cast<const void*>(&Mesh_INTERNAL_get_bounds));
    Add("OrvelEngine.Mesh::INTERNAL_set_bounds", reinterpret_cast<const void*>(&Mesh_INTERNAL_set_bounds));
    Add("OrvelEngine.Mesh::get_colors", reinterpret_cast<const void*>(&Mesh_get_colors));
    Add("OrvelEngine.Mesh::set_colors", reinterpret_cast<const void*>(&Mesh_set_colors));
    Add("OrvelEngine.Mesh::get_colors32", reinterpret_cast<const void*>(&Mesh_get_colors32));
    Add("OrvelEngine.Mesh::set_colors32", reinterpret_cast<const void*>(&Mesh_set_colors32));
    Add("OrvelEngine.Mesh::RecalculateBounds", reinterpret_cast<const void*>(&Mesh_RecalculateBounds));
    Add("OrvelEngine.Mesh::RecalculateNormals", reinterpret_cast<const void*>(&Mesh_RecalculateNormals));
    Add("OrvelEngine.Mesh::Optimize", reinterpret_cast<const void*>(&Mesh_Optimize));
    Add("OrvelEngine.Mesh::get_triangles", reinterpret_cast<const void*>(&Mesh_get_triangles));
    Add("OrvelEngine.Mesh::set_triangles", reinterpret_cast<const void*>(&Mesh_set_triangles));
    // Differs from get_triangles above only in spelling: that one is the property without a
    // sub-mesh, this one the method that takes a sub-mesh index.
    Add("OrvelEngine.Mesh::GetTriangles", reinterpret_cast<const void*>(&Mesh_GetTriangles));
    Add("OrvelEngine.Mesh::SetTriangles", reinterpret_cast<const void*>(&Mesh_SetTriangles));
    Add("OrvelEngine.Mesh::GetIndices", reinterpret_cast<const void*>(&Mesh_GetIndices));
    Add("OrvelEngine.Mesh::SetIndices", reinterpret_cast<const void*>(&Mesh_SetIndices));
    Add("OrvelEngine.Mesh::GetTopology", reinterpret_cast<const void*>(&Mesh_GetTopology));
    Add("OrvelEngine.Mesh::get_vertexCount", reinterpret_cast<const void*>(&Mesh_get_vertexCount));
    Add("OrvelEngine.Mesh::get_subMeshCount", reinterpret_cast<const void*>(&Mesh_get_subMeshCount));
    Add("OrvelEngine.Mesh::set_subMeshCount", reinterpret_cast<const void*>(&Mesh_set_subMeshCount));
    Add("OrvelEngine.Mesh::SetTriangleStrip", reinterpret_cast<const void*>(&Mesh_SetTriangleStrip));
    Add("OrvelEngine.Mesh::GetTriangleStrip", reinterpret_cast<const void*>(&Mesh_GetTriangleStrip));
    Add("OrvelEngine.Mesh::CombineMeshes", reinterpret_cast<const void*>(&Mesh_CombineMeshes));
    Add("OrvelEngine.Mesh::get_boneWeights", reinterpret_cast<const void*>(&Mesh_get_boneWeights));
    Add("OrvelEngine.Mesh::set_boneWeights", reinterpret_cast<const void*>(&Mesh_set_boneWeights));
    Add("OrvelEngine.Mesh::get_bindposes", reinterpret_cast<const void*>(&Mesh_get_bindposes));
    Add("OrvelEngine.Mesh::set_bindposes", reinterpret_cast<const void*>(&Mesh_set_bindposes));
    Add("OrvelEngine.Mesh::MarkDynamic", reinterpret_cast<const void*>(&Mesh_MarkDynamic));
    Add("OrvelEngine.Mesh::UploadMeshData", reinterpret_cast<const void*>(&Mesh_UploadMeshData));
    Add("OrvelEngine.Mesh::get_blendShapeCount", reinterpret_cast<const void*>(&Mesh_get_blendShapeCount));
    Add("OrvelEngine.Mesh::GetBlendShapeName", reinterpret_cast<const void*>(&Mesh_GetBlendShapeName));
    Add("OrvelEngine.Mesh::GetBlendShapeIndex", reinterpret_cast<const void*>(&Mesh_GetBlendShapeIndex));
}
