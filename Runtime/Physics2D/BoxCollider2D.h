// The box collider (class 61): a rectangle of m_Size around m_Center, mapped into the body's
// space (scale, and the child's pose when it rides on an ancestor's body). Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Physics2D/Collider2D.h"

enum { kBoxCollider2DClassID = 61 };

class BoxCollider2D : public Collider2D {
public:
    typedef Collider2D Super;
    enum { kClassID = kBoxCollider2DClassID };

    explicit BoxCollider2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// A non-finite size becomes (1, 1), otherwise each side at least 0.0001; a non-finite
    /// centre becomes (0, 0).
    void CheckConsistency() override;
    /// Size (1, 1) around (0, 0).
    void Reset() override;
    /// Fits the renderer's bounds: size twice their extents around their centre; the reset box
    /// without a renderer.
    void ResetToDefaults() override;
    /// One polygon fixture from the four mapped corners; none when they fail the polygon test.
    void Create(Rigidbody2D* leftOut) override;

    /// The collider's fields, "m_Size", "m_Center".
    DECLARE_OBJECT_SERIALIZE()

    const Vector2f& GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size) { m_Size = size; }
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center) { m_Center = center; }

private:
    Vector2f m_Size;
    Vector2f m_Center;
};

void RegisterClass_BoxCollider2D();
