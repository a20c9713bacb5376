// The fixed texts of the shape component: the names of its material resources, the name tag of
// its box-collider children and the messages it logs.
namespace OrvelVectorShapes
{
    static class ShapeTexts
    {
        // Material resources, loaded by name.
        public const string kNormalBodyMaterial = "VectorShapes/ShapeBody";
        public const string kFringeModeBodyMaterial = "VectorShapes/ShapeFringeModeBody";
        public const string kFringeMaterial = "VectorShapes/ShapeFringe";

        // The name of every box-collider child begins with this four-character tag.
        public const string kBoxChildTag = "box_";
        /// The start of a box child's name that the removal recognises.
        public const string kBoxChildPrefix = "box";
        /// A box child is named lead + the shape's name + tail; the lead starts with the tag.
        public const string kBoxChildLead = kBoxChildTag;
        public const string kBoxChildTail = "_collider";

        public const string kBoxCollidersFull = "VectorShape: more box collider children than the physics vertex count; skipping ";
        public const string kAutoInsertNeedsTwoPoints = "VectorShape: automatic insertion needs at least two control points";
        public const string kVertexCountWithoutPoints = "VectorShape: a shape that has no points keeps its vertex count ";
        public const string kNoMainCamera = "VectorShape: there is no main camera to keep the camera watcher on";
        public const string kNoMainCameraForSpline = "VectorShape: there is no main camera; the default spline uses an orthographic size of ";
    }
}
