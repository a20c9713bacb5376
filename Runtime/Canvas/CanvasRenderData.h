// A canvas's render list: one entry per element (or nested canvas) to draw, filled by the
// renderers through the links they hold into it. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

/// The vertex every user-interface renderer supplies; vertices 4q..4q+3 form quad q.
struct UIVertex {
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(UIVertex) == 24, "UI vertices are packed");

enum { kUIVerticesPerQuad = 4, kUIIndicesPerQuad = 6 };

/// Which material of a renderer an entry draws with.
enum UIRenderVariant { kUIVariantOwn = 0, kUIVariantMask = 1, kUIVariantUnmask = 2 };

struct UIRenderEntry {
    int32_t material;
    int32_t texture;
    Matrix4x4f matrix;
    Vector3f boundsMin;
    Vector3f boundsMax;
    Rectf rect;
    ColorRGBA32 color;
    const UIVertex* vertices;
    int32_t vertexCount;
    int32_t variant;
    bool nestedCanvas;
};

struct CanvasRenderData;

inline Matrix4x4f IdentityMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

struct UIRenderLink {
    CanvasRenderData* renderData = nullptr;
    int32_t index = -1;

    bool IsAttached() const { return renderData != nullptr; }
    UIRenderEntry* GetEntry() const;
    /// Clears the list's slot of this link when attached; always marks the list dirty and for
    /// a new gathering.
    void Detach(CanvasRenderData& list);
};

struct CanvasRenderData {
    CanvasRenderData() : links(kMemDynamicArray), entries(kMemDynamicArray) {}
    ~CanvasRenderData() { Release(); }
    CanvasRenderData(const CanvasRenderData&) = delete;
    CanvasRenderData& operator=(const CanvasRenderData&) = delete;

    /// Attaches the link at a new entry (only nestedCanvas is set: false) and marks the list.
    void Attach(UIRenderLink& link);
    /// Detaches every link still pointing here and empties both arrays, keeping their memory.
    void Reset();
    /// As Reset, then frees the arrays' memory.
    void Release();
    /// Appends one entry with undefined contents.
    UIRenderEntry& AppendEntry();

    Matrix4x4f worldToLocal = IdentityMatrix();
    dynamic_array<UIRenderLink*> links;
    dynamic_array<UIRenderEntry> entries;
    bool dirty = false;
    bool rebuild = false;
};
