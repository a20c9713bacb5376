// The importer's shape and group objects: creation, names, depth order, vertex density and the
// finishing of every shape of an element.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter
    {
        const string kShapeNamePrefix = "path_";
        const string kShapeNameSuffix = "_";
        const string kFillLogLabel = "fill type ";
        const string kFillFlagLabel = ", has a fill:  ";
        const string kOutlineLogLabel = "outline";
        const string kStrokeFlagLabel = ", stroked:  ";
        const int kLineVerticesPerSegment = 24;

        Transform NewShapeObject(Transform parent, ImportElement element, bool isGroup, bool keepPoint, bool useId)
        {
            ImportShape record = ImportShape.Create();
            record.gameObject = new GameObject();
            m_Context.createdObjects.Add(record.gameObject);
            record.gameObject.transform.parent = parent;
            if (isGroup)
            {
                record.spline = null;
                if (queueByGroup)
                    element.groupCounter += 1;
            }
            else
                SetupShapeObject(element, keepPoint, useId, record);
            return record.gameObject.transform;
        }

        void SetupShapeObject(ImportElement element, bool keepPoint, bool useId, ImportShape record)
        {
            string automaticName = kShapeNamePrefix + element.shapeCounter + kShapeNameSuffix;
            if (useId && !string.IsNullOrEmpty(element.id))
            {
                record.gameObject.name = element.id;
                element.id = "";
            }
            else
                record.gameObject.name = automaticName;
            element.AddShape(record);
            PlaceShapeObject(record.gameObject, element);
            record.spline = SplineFactory.AddShape(record.gameObject);
            // A shape added in code has no spline until its Start; the path reader fills this one.
            record.spline.GetShape().spline = new ShapeSpline();
            record.spline.ClearPoints();
            record.spline.GetOutline().SetAntialiasingWidth(antialiasingWidth);
            element.pointIndex = 0;
            if (!keepPoint)
                element.currentPoint = Vector3.zero;
        }

        void PlaceShapeObject(GameObject shapeObject, ImportElement element)
        {
            if (!useRenderQueue)
            {
                Vector3 p = shapeObject.transform.position;
                shapeObject.transform.position = new Vector3(p.x, p.y, NextShapeDepth(element));
                return;
            }
            RenderQueueSetter setter = shapeObject.AddComponent<RenderQueueSetter>();
            if (setter == null)
                return;
            setter.renderQueue = queueByGroup ? element.groupCounter * Mathf.CeilToInt(-zStep) : (int)NextShapeDepth(element);
            setter.customized = applyRenderQueue;
        }

        float NextShapeDepth(ImportElement element)
        {
            int n = element.shapeCounter;
            element.shapeCounter = n + 1;
            return useRenderQueue ? n * (float)Mathf.CeilToInt(-zStep) : n * zStep;
        }

        void FinishElementShapes(ImportElement element)
        {
            for (int i = 0; i < element.shapes.Count; ++i)
            {
                ImportShape shape = element.shapes[i];
                if (m_ReadingLine)
                    shape.isLine = true;
                FinishShape(ref shape, element.style);
                element.shapes[i] = shape;
            }
        }

        /// A shape of one point is replaced by its dot, which the record then names. A shape
        /// without points (an empty or missing path data) keeps its style and object and has no
        /// mesh to build: a rebuild of it would fail and end the import.
        void FinishShape(ref ImportShape shape, ImportStyle style)
        {
            style.outlineType = !style.hasStroke ? SplineOutlineType.None
                                : shape.closed ? SplineOutlineType.Closed : SplineOutlineType.Open;
            style.fillType = !style.hasFill ? SplineFillType.None
                             : style.fillIsGradient ? SplineFillType.Gradient : SplineFillType.Solid;
            if (logStyles)
            {
                Debug.Log(kFillLogLabel + style.fillType + kFillFlagLabel + style.hasFill);
                Debug.Log(kOutlineLogLabel + style.outlineType + kStrokeFlagLabel + style.hasStroke);
                Debug.Log(style.Describe());
            }
            if (shape.spline == null || shape.spline.GetShape() == null)
                return;
            ApplyStyle(shape, style);
            int points = shape.spline.GetPointCount();
            if (points == 0)
                return;
            if (points == 1)
            {
                ReplaceWithDot(ref shape, style);
                return;
            }
            ApplyVertexDensity(shape);
            shape.spline.GetShape().Rebuild(true, true, true);
        }

        void ApplyVertexDensity(ImportShape shape)
        {
            ISpline spline = shape.spline;
            if (spline.GetPointCount() < 2)
                return;
            if (shape.isLine)
            {
                ApplyLineDensity(shape);
                return;
            }
            int density = maxVerticesPerSegment;
            if (HasDensityRange())
            {
                Rect bounds = spline.GetBounds();
                float area = bounds.width * bounds.height;
                // Without a main camera the size has no view to be measured against: the shape
                // gets the full density (a lookup of the missing camera would end the import).
                Camera main = Camera.main;
                float t = main != null ? Mathf.Clamp(10f * area / SceneUtility.GetCameraWorldArea(main), 0f, 1f) : 1f;
                density = Mathf.RoundToInt(Mathf.Lerp(minVerticesPerSegment, maxVerticesPerSegment, t));
            }
            spline.SetVerticesPerSegment(density);
        }

        void ApplyLineDensity(ImportShape shape)
        {
            ISpline spline = shape.spline;
            int count = spline.GetPointCount();
            if (count == 2)
            {
                spline.SetVerticesPerSegment(kLineVerticesPerSegment);
                spline.GetOutline().SetCornerMode(SplineCornerMode.Rounded);
            }
            else if (count == 4 && spline.GetOutline().GetType() == SplineOutlineType.Closed)
                spline.SetVerticesPerSegment(1);
        }
    }
}
