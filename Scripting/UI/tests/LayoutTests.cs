// Grid and table layouts place the children of their object: the grid on equal cells, the table
// in columns as wide as their widest cell and rows as tall as their tallest.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class LayoutTests
    {
        static Transform[] Children(GameObject parent, int count)
        {
            Transform[] children = new Transform[count];
            for (int i = 0; i < count; ++i)
            {
                GameObject child = UIUtility.CreateChild(parent);
                child.name = "child " + i;
                child.transform.localPosition = new Vector3(7f, 7f, 3f);
                children[i] = child.transform;
            }
            return children;
        }

        static string Positions(Transform[] children)
        {
            string[] parts = new string[children.Length];
            for (int i = 0; i < children.Length; ++i)
            {
                Vector3 p = children[i].localPosition;
                parts[i] = p.x + "," + p.y;
            }
            return string.Join(" ", parts);
        }

        [Test]
        public void GridCellsWrapAfterCellsPerLineAndKeepDepth()
        {
            string[][] cases = {
                new[] { "3", "RowsFirst", "0,0 100,0 200,0 0,-50 100,-50" },
                new[] { "3", "ColumnsFirst", "0,0 0,-50 0,-100 100,0 100,-50" },
                new[] { "0", "RowsFirst", "0,0 100,0 200,0 300,0 400,0" },
            };
            foreach (string[] c in cases)
            {
                UIGridLayout grid = new GameObject("grid").AddComponent<UIGridLayout>();
                grid.cellsPerLine = int.Parse(c[0]);
                grid.layoutAxis = c[1] == "RowsFirst" ? UIGridAxis.RowsFirst : UIGridAxis.ColumnsFirst;
                grid.cellWidth = 100f;
                grid.cellHeight = 50f;
                Transform[] children = Children(grid.gameObject, 5);
                EngineHost.StepFrames(1);
                Assert.AreEqual(c[2], Positions(children), c[0] + " " + c[1]);
                Assert.AreEqual(3f, children[3].localPosition.z, "depth is kept");
                Object.Destroy(grid.gameObject);
            }
        }

        [Test]
        public void GridSkipsInactiveChildrenAndSortsByName()
        {
            UIGridLayout grid = new GameObject("grid").AddComponent<UIGridLayout>();
            grid.cellWidth = 10f;
            Transform[] children = Children(grid.gameObject, 3);
            children[0].name = "c";
            children[1].name = "b";
            children[2].name = "a";
            children[1].gameObject.SetActive(false);
            grid.sortByName = true;
            grid.Relayout();
            Assert.IsTrue(grid.relayoutPending, "a layout before start waits for it");
            EngineHost.StepFrames(1);
            Assert.AreEqual("10,0 7,7 0,0", Positions(children));
            grid.sortByName = false;
            grid.skipInactive = false;
            grid.Relayout();
            Assert.AreEqual("0,0 10,0 20,0", Positions(children));
        }

        static Transform[] Cells(UITableLayout table, Material material, Vector2[] sizes)
        {
            Transform[] children = Children(table.gameObject, sizes.Length);
            for (int i = 0; i < sizes.Length; ++i)
                UIScene.Quad(children[i], material, i, 0f, 0f, sizes[i], Color.white);
            return children;
        }

        [Test]
        public void TableColumnsAndRowsFitTheirLargestCell()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            UITableLayout table = UIUtility.CreateChild(panel.gameObject).AddComponent<UITableLayout>();
            table.columnCount = 2;
            Vector2 cell = new Vector2(40f, 20f);
            Transform[] children = Cells(table, material, new[] { cell, new Vector2(60f, 10f), cell, new Vector2(40f, 30f), cell });
            int layouts = 0;
            table.layoutCallback = () => ++layouts;
            table.relayoutRequested = true;
            EngineHost.StepFrames(2);
            Assert.AreEqual(1, layouts, "a request before start is served by the start");
            // Row 1 is 30 tall: its 20-tall cell is centred in it, 5 down.
            Assert.AreEqual("0,0 40,-5 0,-25 40,-20 0,-50", Positions(children), "five children in two columns: three rows");

            table.columnCount = 0;
            table.Relayout();
            Assert.AreEqual("0,-5 40,-10 100,-5 140,0 180,-5", Positions(children), "one row, centred on the tallest");
        }

        [Test]
        public void TableCellsStartAtTheirColumnsLeftEdgePlusPadding()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            UITableLayout table = UIUtility.CreateChild(panel.gameObject).AddComponent<UITableLayout>();
            table.columnCount = 2;
            table.cellPadding = new Vector2(5f, 2f);
            Transform[] children = Children(table.gameObject, 3);
            UIScene.Quad(children[0], material, 0, 10f, 0f, new Vector2(30f, 20f), Color.white);
            UIScene.Quad(children[1], material, 1, 0f, 0f, new Vector2(20f, 20f), Color.white);
            UIScene.Quad(children[2], material, 2, 0f, 0f, new Vector2(20f, 20f), Color.white);
            children[2].gameObject.SetActive(false);
            EngineHost.StepFrames(1);
            // Column 0 reaches back to x = 0, so it is 40 wide; the first child's widget sits 10
            // right of its origin, which lands at the padding.
            Assert.AreEqual("5,-2 55,-2", children[0].localPosition.x + "," + children[0].localPosition.y + " " +
                                          children[1].localPosition.x + "," + children[1].localPosition.y);
            Assert.AreEqual(7f, children[2].localPosition.x, "an inactive child takes no cell");
        }
    }
}
