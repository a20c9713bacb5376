// The style-backed settings: each is stored in the shape's own field and, while the shape has a
// style and the setting's group has no local override, read from and written through to the
// style, whose setter refreshes every shape using it.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        // The vertex count a quick rebuild caps a shape at.
        public const int kCappedVertexCount = 128;

        // Whether a setting of a group with this override flag comes from the style.
        // Every setting's getter asks this: a shape without a style is told so without the engine's
        // comparison (which a destroyed style still needs).
        bool UsesStyle(bool overrideFlag)
        {
            return !overrideFlag && (object)style != null && style != null;
        }

        public void SetOutlineType(int value)
        {
            outlineType = value;
            if (UsesStyle(false))
                style.SetOutlineType(value, this);
        }

        public int GetOutlineType()
        {
            return UsesStyle(false) ? style.GetOutlineType() : outlineType;
        }

        public void SetOutlineColor1(Color value)
        {
            outlineColor1 = value;
            if (UsesStyle(false))
                style.SetOutlineColor1(value, this);
        }

        public Color GetOutlineColor1()
        {
            return UsesStyle(false) ? style.GetOutlineColor1() : outlineColor1;
        }

        public void SetOutlineColor2(Color value)
        {
            outlineColor2 = value;
            if (UsesStyle(false))
                style.SetOutlineColor2(value, this);
        }

        public Color GetOutlineColor2()
        {
            return UsesStyle(false) ? style.GetOutlineColor2() : outlineColor2;
        }

        public int GetOutlineColorMode()
        {
            return UsesStyle(false) ? style.GetOutlineColorMode() : outlineColorMode;
        }

        public void SetOutlineColorMode(int value)
        {
            outlineColorMode = value;
            if (UsesStyle(false))
                style.SetOutlineColorMode(value, this);
        }

        public float GetOutlineOffset()
        {
            return UsesStyle(false) ? style.GetOutlineOffset() : outlineOffset;
        }

        public void SetOutlineOffset(float value)
        {
            outlineOffset = value;
            if (UsesStyle(false))
                style.SetOutlineOffset(value, this);
        }

        public int GetOutlineCornerMode()
        {
            return UsesStyle(false) ? style.GetOutlineCornerMode() : outlineCornerMode;
        }

        public void SetOutlineCornerMode(int value)
        {
            outlineCornerMode = value;
            if (UsesStyle(false))
                style.SetOutlineCornerMode(value, this);
        }

        public void SetFillType(int value)
        {
            fillType = value;
            if (UsesStyle(false))
                style.SetFillType(value, this);
        }

        public int GetFillType()
        {
            return UsesStyle(false) ? style.GetFillType() : fillType;
        }

        public void SetFillColor1(Color value)
        {
            fillColor1 = value;
            if (UsesStyle(false))
                style.SetFillColor1(value, this);
        }

        public Color GetFillColor1()
        {
            return UsesStyle(false) ? style.GetFillColor1() : fillColor1;
        }

        public void SetFillColor2(Color value)
        {
            fillColor2 = value;
            if (UsesStyle(false))
                style.SetFillColor2(value, this);
        }

        public Color GetFillColor2()
        {
            return UsesStyle(false) ? style.GetFillColor2() : fillColor2;
        }

        public void SetLandscapeDepth(float value)
        {
            landscapeDepth = value;
            if (UsesStyle(false))
                style.SetLandscapeDepth(value, this);
        }

        public float GetLandscapeDepth()
        {
            return UsesStyle(false) ? style.GetLandscapeDepth() : landscapeDepth;
        }

        public void SetLandscapeOutlineUp(float value)
        {
            landscapeOutlineUp = Mathf.Clamp(value, 0f, 1f);
            if (UsesStyle(false))
                style.SetLandscapeOutlineUp(landscapeOutlineUp, this);
        }

        public float GetLandscapeOutlineUp()
        {
            return UsesStyle(false) ? style.GetLandscapeOutlineUp() : landscapeOutlineUp;
        }

        public void SetTexture1Mode(int value)
        {
            texture1Mode = value;
            if (UsesStyle(false))
                style.SetTexture1Mode(value, this);
        }

        public int GetTexture1Mode()
        {
            return UsesStyle(false) ? style.GetTexture1Mode() : texture1Mode;
        }

        public void SetTexture2Mode(int value)
        {
            texture2Mode = value;
            if (UsesStyle(false))
                style.SetTexture2Mode(value, this);
        }

        public int GetTexture2Mode()
        {
            return UsesStyle(false) ? style.GetTexture2Mode() : texture2Mode;
        }

        public void SetGradientOffset(Vector2 value)
        {
            gradientOffset = value;
            if (UsesStyle(overrideGradient))
                style.SetGradientOffset(value, this);
        }

        public Vector2 GetGradientOffset()
        {
            return UsesStyle(overrideGradient) ? style.GetGradientOffset() : gradientOffset;
        }

        public void SetGradientAngle(float value)
        {
            gradientAngle = Mathf.Clamp(value, ShapeLimits.kMinAngle, ShapeLimits.kMaxAngle);
            if (UsesStyle(overrideGradient))
                style.SetGradientAngle(value, this);
        }

        public float GetGradientAngle()
        {
            return UsesStyle(overrideGradient) ? style.GetGradientAngle() : gradientAngle;
        }

        public void SetGradientScale(float value)
        {
            gradientScale = Mathf.Clamp(value, ShapeLimits.kMinFrameScale, ShapeLimits.kMaxFrameScale);
            if (UsesStyle(overrideGradient))
                style.SetGradientScale(value, this);
        }

        public float GetGradientScale()
        {
            return UsesStyle(overrideGradient) ? style.GetGradientScale() : gradientScale;
        }

        public void SetTexture1Offset(Vector2 value)
        {
            texture1Offset = value;
            if (UsesStyle(overrideTextures))
                style.SetTexture1Offset(value, this);
        }

        public Vector2 GetTexture1Offset()
        {
            return UsesStyle(overrideTextures) ? style.GetTexture1Offset() : texture1Offset;
        }

        public void SetTexture1Angle(float value)
        {
            texture1Angle = Mathf.Clamp(value, ShapeLimits.kMinAngle, ShapeLimits.kMaxAngle);
            if (UsesStyle(overrideTextures))
                style.SetTexture1Angle(value, this);
        }

        public float GetTexture1Angle()
        {
            return UsesStyle(overrideTextures) ? style.GetTexture1Angle() : texture1Angle;
        }

        public void SetTexture1Scale(float value)
        {
            texture1Scale = Mathf.Clamp(value, ShapeLimits.kMinFrameScale, ShapeLimits.kMaxFrameScale);
            if (UsesStyle(overrideTextures))
                style.SetTexture1Scale(value, this);
        }

        public float GetTexture1Scale()
        {
            return UsesStyle(overrideTextures) ? style.GetTexture1Scale() : texture1Scale;
        }

        public void SetTexture2Offset(Vector2 value)
        {
            texture2Offset = value;
            if (UsesStyle(overrideTextures))
                style.SetTexture2Offset(value, this);
        }

        public Vector2 GetTexture2Offset()
        {
            return UsesStyle(overrideTextures) ? style.GetTexture2Offset() : texture2Offset;
        }

        public void SetTexture2Angle(float value)
        {
            texture2Angle = Mathf.Clamp(value, ShapeLimits.kMinAngle, ShapeLimits.kMaxAngle);
            if (UsesStyle(overrideTextures))
                style.SetTexture2Angle(value, this);
        }

        public float GetTexture2Angle()
        {
            return UsesStyle(overrideTextures) ? style.GetTexture2Angle() : texture2Angle;
        }

        public void SetTexture2Scale(float value)
        {
            texture2Scale = Mathf.Clamp(value, ShapeLimits.kMinFrameScale, ShapeLimits.kMaxFrameScale);
            if (UsesStyle(overrideTextures))
                style.SetTexture2Scale(value, this);
        }

        public float GetTexture2Scale()
        {
            return UsesStyle(overrideTextures) ? style.GetTexture2Scale() : texture2Scale;
        }

        public void SetShadeType(int value)
        {
            shadeType = value;
            if (UsesStyle(false))
                style.SetShadeType(value, this);
        }

        public int GetShadeType()
        {
            return UsesStyle(false) ? style.GetShadeType() : shadeType;
        }

        public void SetShadeColor1(Color value)
        {
            shadeColor1 = value;
            if (UsesStyle(false))
                style.SetShadeColor1(value, this);
        }

        public Color GetShadeColor1()
        {
            return UsesStyle(false) ? style.GetShadeColor1() : shadeColor1;
        }

        public void SetShadeColor2(Color value)
        {
            shadeColor2 = value;
            if (UsesStyle(false))
                style.SetShadeColor2(value, this);
        }

        public Color GetShadeColor2()
        {
            return UsesStyle(false) ? style.GetShadeColor2() : shadeColor2;
        }

        public void SetShadeAngle(float value)
        {
            shadeAngle = Mathf.Clamp(value, ShapeLimits.kMinAngle, ShapeLimits.kMaxAngle);
            if (UsesStyle(overrideShade))
                style.SetShadeAngle(value, this);
        }

        public float GetShadeAngle()
        {
            return UsesStyle(overrideShade) ? style.GetShadeAngle() : shadeAngle;
        }

        public void SetShadeOffset(float value)
        {
            shadeOffset = value;
            if (UsesStyle(overrideShade))
                style.SetShadeOffset(value, this);
        }

        public float GetShadeOffset()
        {
            return UsesStyle(overrideShade) ? style.GetShadeOffset() : shadeOffset;
        }

        public void SetShadeSize(float value)
        {
            shadeSize = Mathf.Clamp(value, ShapeLimits.kMinShadeSize, ShapeLimits.kMaxShadeSize);
            if (UsesStyle(overrideShade))
                style.SetShadeSize(value, this);
        }

        public float GetShadeSize()
        {
            return UsesStyle(overrideShade) ? style.GetShadeSize() : shadeSize;
        }

        public void SetShadeSoftness(float value)
        {
            shadeSoftness = Mathf.Clamp(value, ShapeLimits.kMinShadeSoftness, ShapeLimits.kMaxShadeSoftness);
            if (UsesStyle(false))
                style.SetShadeSoftness(value, this);
        }

        public float GetShadeSoftness()
        {
            return UsesStyle(false) ? style.GetShadeSoftness() : shadeSoftness;
        }

        public void SetPhysicsType(int value)
        {
            physicsType = value;
            if (UsesStyle(false))
                style.SetPhysicsType(value, this);
        }

        public int GetPhysicsType()
        {
            return UsesStyle(false) ? style.GetPhysicsType() : physicsType;
        }

        public void SetPhysicsInEditor(bool value)
        {
            physicsInEditor = value;
            if (UsesStyle(false))
                style.SetPhysicsInEditor(value, this);
        }

        public bool GetPhysicsInEditor()
        {
            return UsesStyle(false) ? style.GetPhysicsInEditor() : physicsInEditor;
        }

        public void SetPhysicsMaterial(PhysicMaterial value)
        {
            physicsMaterial = value;
            if (UsesStyle(false))
                style.SetPhysicsMaterial(value, this);
        }

        public PhysicMaterial GetPhysicsMaterial()
        {
            return UsesStyle(false) ? style.GetPhysicsMaterial() : physicsMaterial;
        }

        /// Rounds to the nearest multiple of the point count (half way rounds up), at least the
        /// point count; does nothing while a quick rebuild caps the count. A shape without points
        /// has no multiple to round to: it keeps its count, with an error.
        public void SetVertexCount(int value)
        {
            if (vertexCountCapped)
                return;
            int points = GetPointCount();
            if (points == 0)
            {
                Debug.LogError(ShapeTexts.kVertexCountWithoutPoints + vertexCount + ", not " + value + ": " + name);
                return;
            }
            int remainder = ((value % points) + points) % points;
            int rounded = value;
            if (remainder != 0)
                rounded = remainder < points / 2 ? value - remainder : value + (points - remainder);
            if (rounded < points)
                rounded = points;
            vertexCount = rounded;
            if (!optimizeVertices)
                verticesPerSegment = rounded / points;
            if (UsesStyle(overrideVertexCount))
                style.SetVertexCount(value > 0 ? value : 1, this);
        }

        public int GetVertexCount()
        {
            int points = GetPointCount();
            if (!UsesStyle(overrideVertexCount) || vertexCountCapped)
            {
                if (vertexCountCapped)
                    return kCappedVertexCount;
                if (vertexCount >= points || (outlineType == kOutlineOpen && fillType == kFillNone))
                    return vertexCount;
                return points;
            }
            int styled = style.GetVertexCount();
            if (points == 0)
                return styled;
            int remainder = ((styled % points) + points) % points;
            return remainder == 0 ? styled : styled + points - remainder;
        }

        public void SetPhysicsVertexCount(int value)
        {
            physicsVertexCount = value > 0 ? value : 1;
            if (UsesStyle(overridePhysicsVertexCount))
                style.SetPhysicsVertexCount(value, this);
        }

        public int GetPhysicsVertexCount()
        {
            if (UsesStyle(overridePhysicsVertexCount))
                return style.GetPhysicsVertexCount();
            return physicsFollowsVertexCount ? vertexCount : physicsVertexCount;
        }

        public void SetPhysicsConvex(bool value)
        {
            physicsConvex = value;
            if (UsesStyle(false))
                style.SetPhysicsConvex(value, this);
        }

        public bool GetPhysicsConvex()
        {
            return UsesStyle(false) ? style.GetPhysicsConvex() : physicsConvex;
        }

        public void SetPhysicsDepth(float value)
        {
            physicsDepth = Mathf.Clamp(value, ShapeLimits.kMinPhysicsDepth, ShapeLimits.kMaxPhysicsDepth);
            if (UsesStyle(false))
                style.SetPhysicsDepth(value, this);
        }

        public float GetPhysicsDepth()
        {
            return UsesStyle(false) ? style.GetPhysicsDepth() : physicsDepth;
        }

        /// With a style the value goes straight into the style's field: nothing is refreshed.
        public void SetPhysicsOffset(float value)
        {
            physicsOffset = Mathf.Clamp(value, ShapeLimits.kMinPhysicsOffset, ShapeLimits.kMaxPhysicsOffset);
            if (UsesStyle(false))
                style.physicsOffset = value;
        }

        public float GetPhysicsOffset()
        {
            return UsesStyle(false) ? style.GetPhysicsOffset() : physicsOffset;
        }

        public void SetPhysicsThickness(float value)
        {
            physicsThickness = Mathf.Clamp(value, ShapeLimits.kMinPhysicsThickness, ShapeLimits.kMaxPhysicsThickness);
            if (UsesStyle(false))
                style.SetPhysicsThickness(value, this);
        }

        public float GetPhysicsThickness()
        {
            return UsesStyle(false) ? style.GetPhysicsThickness() : physicsThickness;
        }

        public void SetAntialiasingWidth(float value)
        {
            antialiasingWidth = Mathf.Clamp(value, ShapeLimits.kMinAntialiasingWidth, ShapeLimits.kMaxAntialiasingWidth);
            if (UsesStyle(overrideAntialiasing))
                style.SetAntialiasingWidth(value, this);
        }

        public float GetAntialiasingWidth()
        {
            return UsesStyle(overrideAntialiasing) ? style.GetAntialiasingWidth() : antialiasingWidth;
        }

        public void SetOutlineWidth(float value)
        {
            outlineWidth = Mathf.Clamp(value, ShapeLimits.kMinOutlineWidth, ShapeLimits.kMaxOutlineWidth);
            if (UsesStyle(false))
                style.SetOutlineWidth(value, this);
        }

        public float GetOutlineWidth()
        {
            return UsesStyle(false) ? style.GetOutlineWidth() : outlineWidth;
        }

        public void SetOutlineTextureLength(float value)
        {
            outlineTextureLength = Mathf.Clamp(value, ShapeLimits.kMinOutlineTextureLength, ShapeLimits.kMaxOutlineTextureLength);
            if (UsesStyle(false))
                style.SetOutlineTextureLength(value, this);
        }

        public float GetOutlineTextureLength()
        {
            return UsesStyle(false) ? style.GetOutlineTextureLength() : outlineTextureLength;
        }

        public void SetOptimizeAngle(float value)
        {
            optimizeAngle = value;
            if (UsesStyle(false))
                style.SetOptimizeAngle(value, this);
        }

        public float GetOptimizeAngle()
        {
            return UsesStyle(false) ? style.GetOptimizeAngle() : optimizeAngle;
        }

        public void SetOptimizeVertices(bool value)
        {
            optimizeVertices = value;
            if (UsesStyle(false))
                style.SetOptimizeVertices(value, this);
        }

        public bool GetOptimizeVertices()
        {
            return UsesStyle(false) ? style.GetOptimizeVertices() : optimizeVertices;
        }

        public void SetStyle(VectorShapeStyle value)
        {
            style = value;
        }

        public VectorShapeStyle GetStyle()
        {
            return style;
        }
    }
}
