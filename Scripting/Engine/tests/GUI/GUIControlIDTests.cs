// Control IDs inside the engine's GUI calls: the same requests give the same IDs in the layout
// and the repaint event, an inserted control leaves the IDs after it alone, a used event gets -1.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIControlIDTests
    {
        const int kHintA = 11;
        const int kHintB = 12;
        const int kHintC = 13;
        const int kHintInserted = 14;

        [Test]
        public void LayoutAndRepaintGiveTheSameIDsAndAnInsertedControlShiftsNone()
        {
            bool insert = false;
            Dictionary<EventType, List<int>> idsByType = new Dictionary<EventType, List<int>>();
            GUICallProbe.Make("ids", () =>
            {
                List<int> ids = new List<int>();
                ids.Add(GUIUtility.GetControlID(kHintA, FocusType.Passive));
                if (insert)
                    ids.Add(GUIUtility.GetControlID(kHintInserted, FocusType.Passive));
                ids.Add(GUIUtility.GetControlID(kHintB, FocusType.Keyboard, new Rect(0f, 0f, 10f, 10f)));
                ids.Add(GUIUtility.GetControlID(new GUIContent("C"), FocusType.Passive));
                ids.Add(GUIUtility.GetControlID(FocusType.Passive));
                idsByType[Event.current.type] = ids;
            });
            EngineHost.StepFrames(1);
            Assert.IsTrue(idsByType.ContainsKey(EventType.Layout) && idsByType.ContainsKey(EventType.Repaint));
            List<int> before = idsByType[EventType.Repaint];
            Assert.AreEqual(string.Join(",", idsByType[EventType.Layout]), string.Join(",", before));
            Assert.AreEqual(4, new HashSet<int>(before).Count, "one ID per control");

            insert = true;
            idsByType.Clear();
            EngineHost.StepFrames(2);
            List<int> after = idsByType[EventType.Repaint];
            Assert.AreEqual(string.Join(",", idsByType[EventType.Layout]), string.Join(",", after));
            Assert.AreEqual(5, after.Count);
            Assert.AreEqual(before[0], after[0]);
            Assert.IsFalse(before.Contains(after[1]), "the inserted control gets a new ID");
            Assert.AreEqual(before[1], after[2]);
            Assert.AreEqual(before[2], after[3]);
            Assert.AreEqual(before[3], after[4]);
        }

        [Test]
        public void AUsedEventGivesMinusOneAndPermanentIDsFollowOneAnother()
        {
            int usedID = 0;
            int unusedID = 0;
            GUICallProbe.Make("used", () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                unusedID = GUIUtility.GetControlID(FocusType.Passive);
                Event.current.Use();
                usedID = GUIUtility.GetControlID(FocusType.Passive);
            });
            EngineHost.StepFrames(1);
            Assert.IsTrue(unusedID > 0);
            Assert.AreEqual(-1, usedID);

            int first = GUIUtility.GetPermanentControlID();
            Assert.AreEqual(first + 1, GUIUtility.GetPermanentControlID());
        }
    }
}
