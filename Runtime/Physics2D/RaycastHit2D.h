// One hit of a 2D query, laid out field for field as the managed RaycastHit2D (the managed copy
// holds the collider's scripting object where this holds the pointer).
#pragma once

#include "Runtime/Core/Math/Vector2f.h"

class Collider2D;

struct RaycastHit2D {
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    /// From the query's start; 0 when the fraction is not positive.
    float distance = 0.0f;
    /// The hit's fraction of the query's segment.
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
};
