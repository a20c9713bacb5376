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
