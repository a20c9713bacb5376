// A shareable set of a shape's style-backed settings. A shape that references a style reads
// these values instead of its own and writes its changes through to them; an effective change
// here rebuilds every shape that uses the style.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class VectorShapeStyle : ScriptableObject
    {
        const float kMinStyleThickness = 0.1f;
        const float kMaxStyleThickness = 1000f;
        const float kMinAngle = ShapeLimits.kMinAngle;
        const float kMaxAngle = ShapeLimits.kMaxAngle;
        const float kMinFrameScale = ShapeLimits.kMinFrameScale;
        const float kMaxFrameScale = ShapeLimits.kMaxFrameScale;
        const float kMinShadeSize = ShapeLimits.kMinShadeSize;
        const float kMaxShadeSize = ShapeLimits.kMaxShadeSize;
        const float kMinShadeSoftness = ShapeLimits.kMinShadeSoftness;
        const float kMaxShadeSoftness = ShapeLimits.kMaxShadeSoftness;
        const float kMinAntialiasingWidth = ShapeLimits.kMinAntialiasingWidth;
        const float kMaxAntialiasingWidth = ShapeLimits.kMaxAntialiasingWidth;
        const float kMinOutlineWidth = ShapeLimits.kMinOutlineWidth;
        const float kMaxOutlineWidth = ShapeLimits.kMaxOutlineWidth;
        const float kMinOutlineTextureLength = ShapeLimits.kMinOutlineTextureLength;
        const float kMaxOutlineTextureLength = ShapeLimits.kMaxOutlineTextureLength;

        public PhysicMaterial physicsMaterial;
        public int outlineType;
        public Color outlineColor1;
        public Color outlineColor2;
        public int outlineColorMode;
        public float outlineOffset;
        public int outlineCornerMode;
        public int fillType;
        public Color fillColor1;
        public Color fillColor2;
        public float landscapeDepth;
        public float landscapeOutlineUp;
        public int texture1Mode;
        public int texture2Mode;
        public Vector2 gradientOffset;
        public float gradientAngle;
        public float gradientScale;
        public Vector2 texture1Offset;
        public float texture1Angle;
        public float texture1Scale;
        public Vector2 texture2Offset;
        public float texture2Angle;
        public float texture2Scale;
        public int shadeType;
        public Color shadeColor1;
        public Color shadeColor2;
        public float shadeAngle;
        public float shadeOffset;
        public float shadeSize;
        public float shadeSoftness;
        public int physicsType;
        public bool physicsInEditor;
        public int vertexCount;
        public int physicsVertexCount;
        public float physicsDepth;
        public float physicsOffset;
        public float physicsThickness;
        public bool physicsConvex;
        public float antialiasingWidth;
        public float outlineWidth;
        public bool optimizeVertices;
        public float optimizeAngle;
        public float outlineTextureLength;

        public VectorShapeStyle()
        {
            outlineType = 1;
            outlineColor1 = new Color(0f, 0f, 0f, 1f);
            outlineColor2 = new Color(0f, 0f, 0f, 1f);
            outlineOffset = 1f;
            fillType = 1;
            fillColor1 = new Color(0.5f, 0.5f, 0.5f, 1f);
            fillColor2 = new Color(0f, 0f, 1f, 1f);
            texture1Mode = 1;
            gradientOffset = new Vector2(0f, 0f);
            gradientScale = 10f;
            texture1Offset = new Vector2(0f, 0f);
            texture1Scale = 10f;
            texture2Offset = new Vector2(0f, 0f);
            texture2Scale = 10f;
            shadeColor1 = new Color(1f, 1f, 1f, 1f);
            shadeColor2 = new Color(0f, 0f, 0f, 1f);
            shadeAngle = 180f;
            shadeOffset = 0.5f;
            shadeSize = 10f;
            shadeSoftness = 3f;
            vertexCount = 64;
            physicsVertexCount = 32;
            physicsDepth = 100f;
            physicsThickness = 1f;
            antialiasingWidth = 0.5f;
            outlineWidth = 1f;
            optimizeAngle = 5f;
            outlineTextureLength = 0.1f;
        }

        public PhysicMaterial GetPhysicsMaterial()
        {
            return physicsMaterial;
        }

        public void SetPhysicsMaterial(PhysicMaterial value, VectorShape shape)
        {
            if (value == physicsMaterial)
                return;
            physicsMaterial = value;
            RefreshUsers(shape);
        }

        public int GetOutlineType()
        {
            return outlineType;
        }

        public void SetOutlineType(int value, VectorShape shape)
        {
            if (value == outlineType)
                return;
            outlineType = value;
            RefreshUsers(shape);
        }

        public Color GetOutlineColor1()
        {
            return outlineColor1;
        }

        public void SetOutlineColor1(Color value, VectorShape shape)
        {
            if (!(value != outlineColor1))
                return;
            outlineColor1 = value;
            RefreshUsers(shape);
        }

        public Color GetOutlineColor2()
        {
            return outlineColor2;
        }

        public void SetOutlineColor2(Color value, VectorShape shape)
        {
            if (!(value != outlineColor2))
                return;
            outlineColor2 = value;
            RefreshUsers(shape);
        }

        public int GetOutlineColorMode()
        {
            return outlineColorMode;
        }

        public void SetOutlineColorMode(int value, VectorShape shape)
        {
            if (value == outlineColorMode)
                return;
            outlineColorMode = value;
            RefreshUsers(shape);
        }

        public float GetOutlineOffset()
        {
            return outlineOffset;
        }

        public void SetOutlineOffset(float value, VectorShape shape)
        {
            if (value == outlineOffset)
                return;
            outlineOffset = value;
            RefreshUsers(shape);
        }

        public int GetOutlineCornerMode()
        {
            return outlineCornerMode;
        }

        public void SetOutlineCornerMode(int value, VectorShape shape)
        {
            if (value == outlineCornerMode)
                return;
            outlineCornerMode = value;
            RefreshUsers(shape);
        }

        public int GetFillType()
        {
            return fillType;
        }

        public void SetFillType(int value, VectorShape shape)
        {
            if (value == fillType)
                return;
            fillType = value;
            RefreshUsers(shape);
        }

        public Color GetFillColor1()
        {
            return fillColor1;
        }

        public void SetFillColor1(Color value, VectorShape shape)
        {
            if (!(value != fillColor1))
                return;
            fillColor1 = value;
            RefreshUsers(shape);
        }

        public Color GetFillColor2()
        {
            return fillColor2;
        }

        public void SetFillColor2(Color value, VectorShape shape)
        {
            if (!(value != fillColor2))
                return;
            fillColor2 = value;
            RefreshUsers(shape);
        }

        public float GetLandscapeDepth()
        {
            return landscapeDepth;
        }

        public void SetLandscapeDepth(float value, VectorShape shape)
        {
            if (value == landscapeDepth)
                return;
            landscapeDepth = value;
            RefreshUsers(shape);
        }

        public float GetLandscapeOutlineUp()
        {
            return landscapeOutlineUp;
        }

        public void SetLandscapeOutlineUp(float value, VectorShape shape)
        {
            if (value == landscapeOutlineUp)
                return;
            landscapeOutlineUp = Mathf.Clamp(value, 0f, 1f);
            RefreshUsers(shape);
        }

        public int GetTexture1Mode()
        {
            return texture1Mode;
        }

        public void SetTexture1Mode(int value, VectorShape shape)
        {
            if (value == texture1Mode)
                return;
            texture1Mode = value;
            RefreshUsers(shape);
        }

        public int GetTexture2Mode()
        {
            return texture2Mode;
        }

        public void SetTexture2Mode(int value, VectorShape shape)
        {
            if (value == texture2Mode)
                return;
            texture2Mode = value;
            RefreshUsers(shape);
        }

        public Vector2 GetGradientOffset()
        {
            return gradientOffset;
        }

        public void SetGradientOffset(Vector2 value, VectorShape shape)
        {
            if (!(value != gradientOffset))
                return;
            gradientOffset = value;
            RefreshUsers(shape);
        }

        public float GetGradientAngle()
        {
            return gradientAngle;
        }

        public void SetGradientAngle(float value, VectorShape shape)
        {
            if (value == gradientAngle)
                return;
            gradientAngle = Mathf.Clamp(value, kMinAngle, kMaxAngle);
            RefreshUsers(shape);
        }

        public float GetGradientScale()
        {
            return gradientScale;
        }

        public void SetGradientScale(float value, VectorShape shape)
        {
            if (value == gradientScale)
                return;
            gradientScale = Mathf.Clamp(value, kMinFrameScale, kMaxFrameScale);
            RefreshUsers(shape);
        }

        public Vector2 GetTexture1Offset()
        {
            return texture1Offset;
        }

        public void SetTexture1Offset(Vector2 value, VectorShape shape)
        {
            if (!(value != texture1Offset))
                return;
            texture1Offset = value;
            RefreshUsers(shape);
        }

        public float GetTexture1Angle()
        {
            return texture1Angle;
        }

        public void SetTexture1Angle(float value, VectorShape shape)
        {
            if (value == texture1Angle)
                return;
            texture1Angle = Mathf.Clamp(value, kMinAngle, kMaxAngle);
            RefreshUsers(shape);
        }

        public float GetTexture1Scale()
        {
            return texture1Scale;
        }

        public void SetTexture1Scale(float value, VectorShape shape)
        {
            if (value == texture1Scale)
                return;
            texture1Scale = Mathf.Clamp(value, kMinFrameScale, kMaxFrameScale);
            RefreshUsers(shape);
        }

        public Vector2 GetTexture2Offset()
        {
            return texture2Offset;
        }

        public void SetTexture2Offset(Vector2 value, VectorShape shape)
        {
            if (!(value != texture2Offset))
                return;
            texture2Offset = value;
            RefreshUsers(shape);
        }

        public float GetTexture2Angle()
        {
            return texture2Angle;
        }

        public void SetTexture2Angle(float value, VectorShape shape)
        {
            if (value == texture2Angle)
                return;
            texture2Angle = Mathf.Clamp(value, kMinAngle, kMaxAngle);
            RefreshUsers(shape);
        }

        public float GetTexture2Scale()
        {
            return texture2Scale;
        }

        public void SetTexture2Scale(float value, VectorShape shape)
        {
            if (value == texture2Scale)
                return;
            texture2Scale = Mathf.Clamp(value, kMinFrameScale, kMaxFrameScale);
            RefreshUsers(shape);
        }

        public int GetShadeType()
        {
            return shadeType;
        }

        public void SetShadeType(int value, VectorShape shape)
        {
            if (value == shadeType)
                return;
            shadeType = value;
            RefreshUsers(shape);
        }

        public Color GetShadeColor1()
        {
            return shadeColor1;
        }

        public void SetShadeColor1(Color value, VectorShape shape)
        {
            if (!(value != shadeColor1))
                return;
            shadeColor1 = value;
            RefreshUsers(shape);
        }

        public Color GetShadeColor2()
        {
            return shadeColor2;
        }

        public void SetShadeColor2(Color value, VectorShape shape)
        {
            if (!(value != shadeColor2))
                return;
            shadeColor2 = value;
            RefreshUsers(shape);
        }

        public float GetShadeAngle()
        {
            return shadeAngle;
        }

        public void SetShadeAngle(float value, VectorShape shape)
        {
            if (value == shadeAngle)
                return;
            shadeAngle = Mathf.Clamp(value, kMinAngle, kMaxAngle);
            RefreshUsers(shape);
        }

        public float GetShadeOffset()
        {
            return shadeOffset;
        }

        public void SetShadeOffset(float value, VectorShape shape)
        {
            if (value == shadeOffset)
                return;
            shadeOffset = value;
            RefreshUsers(shape);
        }

        public float GetShadeSize()
        {
            return shadeSize;
        }

        public void SetShadeSize(float value, VectorShape shape)
        {
            if (value == shadeSize)
                return;
            shadeSize = Mathf.Clamp(value, kMinShadeSize, kMaxShadeSize);
            RefreshUsers(shape);
        }

        public float GetShadeSoftness()
        {
            return shadeSoftness;
        }

        public void SetShadeSoftness(float value, VectorShape shape)
        {
            if (value == shadeSoftness)
                return;
            shadeSoftness = Mathf.Clamp(value, kMinShadeSoftness, kMaxShadeSoftness);
            RefreshUsers(shape);
        }

        public int GetPhysicsType()
        {
            return physicsType;
        }

        public void SetPhysicsType(int value, VectorShape shape)
        {
            if (value == physicsType)
                return;
            physicsType = value;
            RefreshUsers(shape);
        }

        public bool GetPhysicsInEditor()
        {
            return physicsInEditor;
        }

        public void SetPhysicsInEditor(bool value, VectorShape shape)
        {
            if (value == physicsInEditor)
                return;
            physicsInEditor = value;
            RefreshUsers(shape);
        }

        public int GetVertexCount()
        {
            return vertexCount;
        }

        public void SetVertexCount(int value, VectorShape shape)
        {
            if (value == vertexCount)
                return;
            vertexCount = value;
            RefreshUsers(shape);
        }

        public int GetPhysicsVertexCount()
        {
            return physicsVertexCount;
        }

        public void SetPhysicsVertexCount(int value, VectorShape shape)
        {
            if (value == physicsVertexCount)
                return;
            physicsVertexCount = value;
            RefreshUsers(shape);
        }

        public float GetPhysicsDepth()
        {
            return physicsDepth;
        }

        public void SetPhysicsDepth(float value, VectorShape shape)
        {
            if (value == physicsDepth)
                return;
            physicsDepth = value;
            RefreshUsers(shape);
        }

        public float GetPhysicsOffset()
        {
            return physicsOffset;
        }

        // Stored as given: no comparison and no refresh.
        public void SetPhysicsOffset(float value, VectorShape shape)
        {
            physicsOffset = value;
        }

        public float GetPhysicsThickness()
        {
            return physicsThickness;
        }

        public void SetPhysicsThickness(float value, VectorShape shape)
        {
            if (value == physicsThickness)
                return;
            physicsThickness = Mathf.Clamp(value, kMinStyleThickness, kMaxStyleThickness);
            RefreshUsers(shape);
        }

        public bool GetPhysicsConvex()
        {
            return physicsConvex;
        }

        public void SetPhysicsConvex(bool value, VectorShape shape)
        {
            if (value == physicsConvex)
                return;
            physicsConvex = value;
            RefreshUsers(shape);
        }

        public float GetAntialiasingWidth()
        {
            return antialiasingWidth;
        }

        public void SetAntialiasingWidth(float value, VectorShape shape)
        {
            if (value == antialiasingWidth)
                return;
            antialiasingWidth = Mathf.Clamp(value, kMinAntialiasingWidth, kMaxAntialiasingWidth);
            RefreshUsers(shape);
        }

        public float GetOutlineWidth()
        {
            return outlineWidth;
        }

        public void SetOutlineWidth(float value, VectorShape shape)
        {
            if (value == outlineWidth)
                return;
            outlineWidth = Mathf.Clamp(value, kMinOutlineWidth, kMaxOutlineWidth);
            RefreshUsers(shape);
        }

        public bool GetOptimizeVertices()
        {
            return optimizeVertices;
        }

        public void SetOptimizeVertices(bool value, VectorShape shape)
        {
            if (value == optimizeVertices)
                return;
            optimizeVertices = value;
            RefreshUsers(shape);
        }

        public float GetOptimizeAngle()
        {
            return optimizeAngle;
        }

        public void SetOptimizeAngle(float value, VectorShape shape)
        {
            if (value == optimizeAngle)
                return;
            optimizeAngle = value;
            RefreshUsers(shape);
        }

        public float GetOutlineTextureLength()
        {
            return outlineTextureLength;
        }

        public void SetOutlineTextureLength(float value, VectorShape shape)
        {
            if (value == outlineTextureLength)
                return;
            outlineTextureLength = Mathf.Clamp(value, kMinOutlineTextureLength, kMaxOutlineTextureLength);
            RefreshUsers(shape);
        }

        /// Takes the shape's current values without refreshing anything. The landscape depth and
        /// outline lift, the physics offset, thickness and convex flag and the vertex optimisation
        /// keep the style's own values.
        public void CopyFromShape(VectorShape shape)
        {
            physicsMaterial = shape.GetPhysicsMaterial();
            outlineType = shape.GetOutlineType();
            outlineColor1 = shape.GetOutlineColor1();
            outlineColor2 = shape.GetOutlineColor2();
            outlineColorMode = shape.GetOutlineColorMode();
            outlineOffset = shape.GetOutlineOffset();
            outlineCornerMode = shape.GetOutlineCornerMode();
            fillType = shape.GetFillType();
            fillColor1 = shape.GetFillColor1();
            fillColor2 = shape.GetFillColor2();
            texture1Mode = shape.GetTexture1Mode();
            texture2Mode = shape.GetTexture2Mode();
            gradientOffset = shape.GetGradientOffset();
            gradientAngle = shape.GetGradientAngle();
            gradientScale = shape.GetGradientScale();
            texture1Offset = shape.GetTexture1Offset();
            texture1Angle = shape.GetTexture1Angle();
            texture1Scale = shape.GetTexture1Scale();
            texture2Offset = shape.GetTexture2Offset();
            texture2Angle = shape.GetTexture2Angle();
            texture2Scale = shape.GetTexture2Scale();
            shadeType = shape.GetShadeType();
            shadeColor1 = shape.GetShadeColor1();
            shadeColor2 = shape.GetShadeColor2();
            shadeAngle = shape.GetShadeAngle();
            shadeOffset = shape.GetShadeOffset();
            shadeSize = shape.GetShadeSize();
            shadeSoftness = shape.GetShadeSoftness();
            physicsType = shape.GetPhysicsType();
            physicsInEditor = shape.GetPhysicsInEditor();
            vertexCount = shape.GetVertexCount();
            physicsVertexCount = shape.GetPhysicsVertexCount();
            physicsDepth = shape.GetPhysicsDepth();
            antialiasingWidth = shape.GetAntialiasingWidth();
            outlineWidth = shape.GetOutlineWidth();
            outlineTextureLength = shape.GetOutlineTextureLength();
        }

        /// Rebuilds every shape whose style is this one; the argument is not used.
        public void RefreshUsers(VectorShape shape)
        {
            Object[] shapes = FindObjectsOfType(typeof(VectorShape));
            foreach (Object found in shapes)
            {
                var user = found as VectorShape;
                if (user == null || user.style == null || user.style != this)
                    continue;
                if (Application.isPlaying)
                    user.RefreshMesh();
                else
                    user.Rebuild(true, true, true);
            }
        }
    }
}
