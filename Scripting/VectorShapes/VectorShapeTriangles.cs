// The triangle lists of a build: the fill's interior from the polygon triangulator, quad strips
// between the rows of the landscape fill, the shade band and the outline, the fringe ring of the
// fill and the end caps of an open outline; then one sub-mesh plus a fringe sub-mesh, or a fill
// and an outline sub-mesh chosen by the two texture modes.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        const int kFillSubMesh = 0;
        const int kFringeSubMesh = 1;
        const int kSubMeshCount = 2;

        public int CountOutlineTriangles(SplineVertex[] outline, bool fringe)
        {
            int m = outline.Length;
            if (GetOutlineType() == kOutlineNone)
                return 0;
            if (!fringe)
                return m - 2;
            return (m / 4 - 1) * 6 + (GetOutlineType() == kOutlineOpen ? 4 : 0);
        }

        public int CountFillTriangles(SplineVertex[] fill, bool fringe)
        {
            int m = fill.Length;
            int type = GetFillType();
            if (type == kFillSolid || type == kFillGradient)
                return fringe ? m / 2 - 2 + m : m - 2;
            if (type == kFillLandscape)
                return fringe ? (m / 3 - 1) * 4 : (m / 2 - 1) * 2;
            return 0;
        }

        public int CountShadeTriangles(SplineVertex[] shade, bool fringe)
        {
            int m = shade.Length;
            if (GetShadeType() == kShadeNone)
                return 0;
            return fringe ? (m / 4 - 1) * 6 : m - 2;
        }

        // Appends triangle indices; entries past the last written stay 0.
        sealed class IndexList
        {
            public readonly int[] indices;
            public int count;

            public IndexList(int length)
            {
                indices = new int[Math.Max(length, 0)];
            }

            public void Add(int a, int b, int c)
            {
                if (count + 3 > indices.Length)
                    return;
                indices[count++] = a;
                indices[count++] = b;
                indices[count++] = c;
            }

            public void Skip()
            {
                count = Math.Min(count + 3, indices.Length);
            }
        }

        public void BuildTriangles(Mesh mesh, SplineVertex[] fill, SplineVertex[] shade, SplineVertex[] outline, bool fillFringe,
                                   bool shadeFringe, bool outlineFringe, bool twoMaterials)
        {
            int fillType = GetFillType();
            int outlineTriangles = CountOutlineTriangles(outline, outlineFringe);
            var polygon = new Vector2[fillType == kFillLandscape ? 0 : (fillFringe ? fill.Length / 2 : fill.Length)];
            for (int i = 0; i < polygon.Length; ++i)
                polygon[i] = new Vector2(fill[i].position.x, fill[i].position.y);

            int mainLength = 3 * (outlineTriangles + CountFillTriangles(fill, fillFringe) + CountShadeTriangles(shade, shadeFringe));
            var main = new IndexList(mainLength);
            int v = polygon.Length;

            if (fillType == kFillSolid || fillType == kFillGradient)
            {
                foreach (int index in GetTriangulator().Triangulate(polygon))
                {
                    if (main.count < main.indices.Length)
                        main.indices[main.count++] = index;
                }
            }
            else if (fillType == kFillLandscape)
            {
                int rows = fillFringe ? 3 : 2;
                AddStrips(main, null, 0, fill.Length / rows, rows - 1, true, false);
            }

            int fringeLength = (fillFringe ? 6 * v : 0);
            if (outlineFringe && outline.Length > 0)
                fringeLength += (outline.Length / 4 - 1) * 12;
            if (GetOutlineType() == kOutlineOpen && outlineFringe)
                fringeLength += 12;
            var fringeList = new IndexList(fringeLength);

            if (fillFringe)
            {
                IndexList ring = fringeMaterialMode ? fringeList : main;
                for (int c = 0; c < v; ++c)
                {
                    ring.Add(c, c + v - 1, c + v);
                    ring.Add(c, c + v, c + 1);
                }
            }

            int shadeRows = shadeFringe ? 4 : 2;
            AddStrips(main, null, fill.Length, shade.Length / shadeRows, shadeRows - 1, false, false);

            int outlineRows = outlineFringe ? 4 : 2;
            AddStrips(main, fringeMaterialMode && outlineFringe ? fringeList : null, fill.Length + shade.Length,
                      outline.Length / outlineRows, outlineRows - 1, false, true);

            if (GetOutlineType() == kOutlineOpen && outlineFringe)
            {
                int n = outline.Length / 4;
                int b = fill.Length + shade.Length;
                main.Add(b, b + 2 * n, b + n);
                main.Add(b, b + 3 * n, b + 2 * n);
                main.Add(b + n - 1, b + 3 * n - 1, b + 2 * n - 1);
                main.Add(b + n - 1, b + 4 * n - 1, b + 3 * n - 1);
            }

            AssignTriangles(mesh, main.indices, fringeList.indices, outlineTriangles, twoMaterials);
        }

        // Two triangles per column and row pair between row k and row k + 1 of a list of n columns.
        // With a fringe list, the quads of the first and last row pair (the fringes of a band of
        // three row pairs) go there and the main list keeps zero entries in their place.
        static void AddStrips(IndexList main, IndexList fringeList, int start, int n, int rowPairs, bool forward,
                              bool splitFringes)
        {
            for (int c = 0; c <= n - 2; ++c)
            {
                for (int k = 0; k < rowPairs; ++k)
                {
                    int a = start + c + n * k;
                    int b = start + c + n * (k + 1);
                    bool toFringe = splitFringes && fringeList != null && rowPairs == 3 && k != 1;
                    IndexList target = toFringe ? fringeList : main;
                    if (forward)
                    {
                        target.Add(a, b, b + 1);
                        target.Add(a, b + 1, a + 1);
                    }
                    else
                    {
                        target.Add(a, b + 1, b);
                        target.Add(a, a + 1, b + 1);
                    }
                    if (toFringe)
                    {
                        main.Skip();
                        main.Skip();
                    }
                }
            }
        }

        void AssignTriangles(Mesh mesh, int[] main, int[] fringe, int outlineTriangles, bool twoMaterials)
        {
            if (!fringeMaterialMode && twoMaterials)
            {
                int split = Math.Max(0, main.Length - 3 * outlineTriangles);
                var body = new int[split];
                var band = new int[main.Length - split];
                Array.Copy(main, 0, body, 0, split);
                Array.Copy(main, split, band, 0, band.Length);
                mesh.subMeshCount = kSubMeshCount;
                int first = GetTexture1Mode();
                int second = GetTexture2Mode();
                if (first == kTextureOnFill)
                    mesh.SetTriangles(body, 0);
                if (second == kTextureOnFill)
                    mesh.SetTriangles(body, 1);
                if (first == kTextureOnOutline)
                    mesh.SetTriangles(band, 0);
                if (second == kTextureOnOutline)
                    mesh.SetTriangles(band, 1);
                return;
            }
            if (flipTriangles)
                Array.Reverse(main);
            mesh.triangles = main;
            mesh.subMeshCount = kSubMeshCount;
            mesh.SetTriangles(main, kFillSubMesh);
            mesh.SetTriangles(fringe, kFringeSubMesh);
        }
    }
}
