// The Tree component's wind.
#include "Runtime/Terrain/Tree.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ForceZones.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/MaterialPropertyList.h"

IMPLEMENT_OBJECT_SERIALIZE(Tree)

namespace {
/// The supported-message bit of components that handle "OnWillRenderObject".
constexpr int kTreeWillRenderObjectFlag = 16;
// Shared by all trees and set by InitializeClass_Tree or, failing that, by the first tree drawn.
ShaderPropertyID s_WindProperty = kNoShaderPropertyID;
}  // namespace

int Tree::CollectSupportedMessages()
{
    return kTreeWillRenderObjectFlag;
}

void Tree::OnWillRenderObject()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    // The query accepts the exact class alone, which is what makes the static cast valid.
    MeshRenderer* renderer = static_cast<MeshRenderer*>(gameObject->QueryComponentExactClass(kMeshRendererClassID));
    if (renderer == nullptr)
        return;
    const AABB bounds = renderer->GetWorldAABB();
    Vector4f force(0.0f, 0.0f, 0.0f, 0.0f);
    // The zones are sampled into a force that starts at zero, so without an effect the wind is
    // zero.
    SampleForceZones(force, GetForceZoneList(), bounds);
    Vector3f local(force.x, force.y, force.z);
    // Only the direction is turned into local space; w is not a direction and is passed on
    // unchanged. Without a transform the world-space force is used.
    if (Transform* transform = gameObject->QueryTransform())
        local = transform->InverseTransformDirection(local);
    if (s_WindProperty == kNoShaderPropertyID)
        s_WindProperty = GetShaderPropertyID("_Wind");
    MaterialPropertyList& properties = renderer->GetPropertyBlockForAnimation();
    // Drops the values of the previous draw, along with other properties set in this block.
    properties.Clear();
    const float wind[4] = {local.x, local.y, local.z, force.w};
    properties.AddVector(s_WindProperty, wind);
    // Must follow the last change to the block, so that the hash matches the new wind.
    renderer->UpdateCustomPropertiesHash();
}

void RegisterClass_Tree()
{
    // The base class has to be known before a class that names it as its parent.
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(Tree::kClassID, Component::kClassID, "Tree", sizeof(Tree), CreateObjectOfClass<Tree>, false);
}

void InitializeClass_Tree()
{
    s_WindProperty = GetShaderPropertyID("_Wind");
    RegisterMessageHandler<&Tree::OnWillRenderObject>(kOnWillRenderObject);
}
