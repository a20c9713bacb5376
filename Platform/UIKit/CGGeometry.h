// Points, sizes and rectangles of the platform's geometry, in points (floats).
#pragma once

struct CGPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct CGSize {
    float width = 0.0f;
    float height = 0.0f;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
};

inline CGPoint CGPointMake(float x, float y)
{
    CGPoint point;
    point.x = x;
    point.y = y;
    return point;
}

inline CGSize CGSizeMake(float width, float height)
{
    CGSize size;
    size.width = width;
    size.height = height;
    return size;
}

inline CGRect CGRectMake(float x, float y, float width, float height)
{
    CGRect rect;
    rect.origin.x = x;
    rect.origin.y = y;
    rect.size = CGSizeMake(width, height);
    return rect;
}

inline bool CGSizeEqualToSize(const CGSize& a, const CGSize& b)
{
    return a.width == b.width && a.height == b.height;
}

/// A 2D affine transform: a point (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).
struct CGAffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;
};

extern const CGAffineTransform CGAffineTransformIdentity;

/// Counter-clockwise by `angle` radians; cosines and sines within 1e-6 of 0 are 0.
CGAffineTransform CGAffineTransformMakeRotation(float angle);
/// `first` applied, then `second`.
CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& first, const CGAffineTransform& second);
/// The transform itself when it cannot be inverted.
CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& transform);
bool CGAffineTransformIsIdentity(const CGAffineTransform& transform);
