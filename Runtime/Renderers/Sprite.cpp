/*
 * Holds a sprite's vertices and indices, replaced together or not at all, and registers the class
 * under its base.
 */
#include "Runtime/Renderers/Sprite.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(Sprite)

Sprite::Sprite(MemoryLabel label) : NamedObject(label)
{
    m_RenderData.vertices.set_memory_label(label);
    m_RenderData.indices.set_memory_label(label);
}

bool Sprite::SetGeometry(const SpriteVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount)
{
    // Every index is checked before either array is touched, so a rejected call keeps the old
    // geometry; with 4 vertices, index 3 passes and 4 fails.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
        {
            ErrorStringObject("Sprite indices must address its vertices", this);
            return false;
        }
    m_RenderData.vertices.assign(vertices, vertices + vertexCount);
    m_RenderData.indices.assign(indices, indices + indexCount);
    return true;
}

void RegisterClass_Sprite()
{
    // The base must be known before the class that names it as parent; the check avoids
    // registering it twice.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(Sprite::kClassID, NamedObject::kClassID, "Sprite", sizeof(Sprite),
                          CreateObjectOfClass<Sprite>, false);
}
