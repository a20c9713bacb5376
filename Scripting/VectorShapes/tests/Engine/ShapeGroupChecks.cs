// The shape group: member scanning, the batched refresh over frames, switches and their commands,
// and the settings it hands to its members.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeGroupChecks : EngineChecks
    {
        /// A group object with count square shapes below it, scanned.
        ShapeGroup MakeGroup(string name, int count)
        {
            GameObject root = Make(name);
            for (int i = 0; i < count; ++i)
            {
                VectorShape shape = MakeSquareShape(name + "Member" + i, 1f);
                shape.transform.parent = root.transform;
            }
            var group = root.AddComponent<ShapeGroup>();
            group.Rebuild();
            return group;
        }

        static int CountRefreshed(ShapeGroup group)
        {
            int refreshed = 0;
            foreach (GroupMemberRecord record in group.GetMembers())
            {
                if (!record.spline.GetGroupRefreshFlag())
                    ++refreshed;
            }
            return refreshed;
        }

        static void FlagAll(ShapeGroup group)
        {
            foreach (GroupMemberRecord record in group.GetMembers())
                record.spline.SetGroupRefreshFlag(true);
        }

        [EngineCheck]
        public void TwentyMembersRefreshInBatchesOfEightEightAndFourThenIdle()
        {
            MakeMainCamera(10f);
            ShapeGroup group = MakeGroup("Batches", 20);
            Assert.AreEqual(20, group.GetMembers().Count, "every shape below is a member");
            FlagAll(group);
            group.RequestRefresh();
            int[] expected = { 8, 16, 20, 20 };
            for (int frame = 0; frame < expected.Length; ++frame)
            {
                group.UpdateFrame();
                Assert.AreEqual(expected[frame], CountRefreshed(group), "refreshed after frame " + (frame + 1));
            }
            Assert.IsFalse(group.refreshing, "idle after the last batch");
            Assert.AreEqual(0, group.refreshCursor, "the cursor is back at the start");
        }

        [EngineCheck]
        public void ARequestWhileRunningGivesOneMorePassAndBatchSizeZeroDoesAllAtOnce()
        {
            MakeMainCamera(10f);
            ShapeGroup group = MakeGroup("Pending", 20);
            group.RequestRefresh();
            group.UpdateFrame();
            group.RequestRefresh();
            group.RequestRefresh();
            Assert.IsTrue(group.refreshPending, "pending while running");
            group.UpdateFrame();
            group.UpdateFrame();
            Assert.IsFalse(group.refreshing, "the first pass ends");
            FlagAll(group);
            group.UpdateFrame();
            Assert.AreEqual(8, CountRefreshed(group), "the second pass starts from member 0");
            Assert.IsFalse(group.refreshPending, "one pass for two requests");

            group.refreshBatchSize = 0;
            group.UpdateFrame();
            Assert.AreEqual(20, CountRefreshed(group), "a batch size of 0 refreshes the rest at once");
            Assert.IsFalse(group.refreshing, "and ends the pass");
        }

        [EngineCheck]
        public void AFlaggedRefreshSkipsUnflaggedMembersButAdvances()
        {
            MakeMainCamera(10f);
            ShapeGroup group = MakeGroup("Flagged", 10);
            List<GroupMemberRecord> members = group.GetMembers();
            members[9].spline.SetGroupRefreshFlag(true);
            group.RequestFlaggedRefresh();
            group.UpdateFrame();
            Assert.AreEqual(8, group.refreshCursor, "eight members passed");
            Assert.IsTrue(group.refreshing, "still running");
            group.UpdateFrame();
            Assert.IsFalse(members[9].spline.GetGroupRefreshFlag(), "the flagged member was refreshed");
            Assert.IsFalse(group.refreshing, "done");
        }

        [EngineCheck]
        public void AMemberDestroyedMidRefreshRebuildsTheMemberList()
        {
            MakeMainCamera(10f);
            ShapeGroup group = MakeGroup("Destroyed", 20);
            group.RequestRefresh();
            group.UpdateFrame();
            Object.DestroyImmediate(group.GetMembers()[10].spline.GetGameObject());
            group.UpdateFrame();
            Assert.AreEqual(19, group.GetMembers().Count, "the rebuild drops the destroyed shape");
            for (int frame = 0; frame < 4 && group.refreshing; ++frame)
                group.UpdateFrame();
            Assert.IsFalse(group.refreshing, "the refresh still ends");
        }

        // A member whose points a script cleared stays a member: the scan records no vertices per
        // segment for it, and the group's settings and refresh pass over it to the others.
        [EngineCheck]
        public void AMemberWithoutPointsIsScannedAndRefreshedWithTheOthers()
        {
            MakeMainCamera(10f);
            ShapeGroup group = MakeGroup("WithEmpty", 3);
            ISpline emptied = group.GetMembers()[1].spline;
            emptied.ClearPoints();
            group.Rebuild();
            Assert.AreEqual(3, group.GetMembers().Count, "the emptied shape stays a member");
            Assert.AreEqual(0, emptied.GetVerticesPerSegment(), "no points, no vertices per segment");
            group.densityFactor = 2f;
            group.ApplyDensity();
            Assert.AreEqual(32, group.GetMembers()[2].spline.GetVerticesPerSegment(), "the members after it take the density");
            group.relativeMode = false;
            group.verticesPerSegment = 5;
            group.ApplyDensity();
            Assert.AreEqual(5, group.GetMembers()[2].spline.GetVerticesPerSegment(), "in either mode");
            group.refreshBatchSize = 0;
            FlagAll(group);
            group.RequestRefresh();
            group.UpdateFrame();
            Assert.AreEqual(3, CountRefreshed(group), "every member is refreshed");
            Assert.IsFalse(group.refreshing, "and the pass ends");
        }

        [EngineCheck]
        public void SubgroupMembersAreExcludedOnlyWhenAsked()
        {
            MakeMainCamera(10f);
            ShapeGroup outer = MakeGroup("Outer", 2);
            ShapeGroup inner = MakeGroup("Inner", 3);
            inner.transform.parent = outer.transform;
            outer.AddSubgroup(inner);
            inner.AddSubgroup(outer);
            Assert.AreEqual(0, inner.subgroups == null ? 0 : inner.subgroups.Count, "no subgroup cycle");
            outer.Rebuild();
            Assert.AreEqual(5, outer.GetMembers().Count, "subgroup shapes are members");
            outer.excludeSubgroupMembers = true;
            outer.Rebuild();
            Assert.AreEqual(2, outer.GetMembers().Count, "and are left out when excluded");
            Assert.IsTrue(SceneUtility.FindGroupInParents(inner.GetMembers()[0].spline.GetGameObject()) == inner,
                          "the nearest group above a shape");
            Assert.IsTrue(SceneUtility.FindGroupInParents(Make("Alone")) == null, "none at the root");
        }

        [EngineCheck]
        public void DensityIsClampedAndBoundsCoverEveryPoint()
        {
            MakeMainCamera(10f);
            ShapeGroup group = MakeGroup("Density", 2);
            group.GetMembers()[1].spline.GetShape().transform.position = new Vector3(5f, -3f, 2f);
            group.Rebuild();
            Near(new Vector3(-1f, -4f, 0f), group.bounds[0], 1e-5f, "minimum corner");
            Near(new Vector3(6f, 1f, 2f), group.bounds[1], 1e-5f, "maximum corner");
            Near(new Vector3(2.5f, -1.5f, 1f), group.center, 1e-5f, "centre");

            foreach (GroupMemberRecord record in group.GetMembers())
                record.verticesPerSegment = 4;
            group.densityFactor = 0.01f;
            group.ApplyDensity();
            Assert.AreEqual(0.1f, group.densityFactor, "the factor is raised to 0.1");
            Assert.AreEqual(1, group.GetMembers()[0].spline.GetVerticesPerSegment(), "never below 1");
            group.OptimizeAngle = -2f;
            Assert.AreEqual(5f, group.optimizeAngle, "a negative angle is ignored");
        }

        [EngineCheck]
        public void StylesStampByNameAndAnEmptyListChangesNothing()
        {
            MakeMainCamera(10f);
            ShapeGroup group = MakeGroup("Stamp", 2);
            var style = ScriptableObject.CreateInstance<VectorShapeStyle>();
            style.fillColor1 = new Color(1f, 0f, 0f, 1f);
            group.ApplyStylesByName();
            group.AddStyleStamp(style);
            group.stampNamePatterns[0] = "Member1";
            group.ApplyStylesByName();
            Assert.AreEqual(new Color(1f, 0f, 0f, 1f), group.GetMembers()[1].spline.GetShape().GetFillColor1(), "the matching member");
            Assert.IsTrue(group.GetMembers()[0].spline.GetShape().GetFillColor1() != style.fillColor1, "the other keeps its colour");
        }

        /// A root group with a switch "sw" over variants "a" and "b" and a switch "other" over
        /// "c" and "d", each variant a group of one shape.
        ShapeGroup MakeSwitches(Dictionary<string, ShapeGroup> variants)
        {
            MakeMainCamera(10f);
            GameObject root = Make("Switched");
            var owner = root.AddComponent<ShapeGroup>();
            var sw = new GroupSwitch();
            var other = new GroupSwitch();
            owner.AddSwitch("sw", sw);
            owner.AddSwitch("other", other);
            foreach (string name in new[] { "a", "b", "c", "d" })
            {
                ShapeGroup variant = MakeGroup("Variant" + name, 1);
                variant.transform.parent = root.transform;
                variants[name] = variant;
                owner.AddSwitchVariant(name == "a" || name == "b" ? sw : other, name, variant);
            }
            return owner;
        }

        static string Shown(Dictionary<string, ShapeGroup> variants)
        {
            string shown = string.Empty;
            foreach (string name in new[] { "a", "b", "c", "d" })
            {
                if (variants[name].IsVisible())
                    shown += name;
            }
            return shown;
        }

        [EngineCheck]
        public void SwitchCommandsActOnTheNamedOrTheLastMatchingSwitch()
        {
            var variants = new Dictionary<string, ShapeGroup>();
            ShapeGroup owner = MakeSwitches(variants);
            Assert.AreEqual("ac", Shown(variants), "the first variant of each switch is current");
            owner.ApplySwitchCommand("sw.b");
            Assert.AreEqual("bc", Shown(variants), "switch and variant");
            owner.ApplySwitchCommand("d");
            Assert.AreEqual("bd", Shown(variants), "a variant alone finds its switch");
            owner.ApplySwitchCommand("a,c");
            Assert.AreEqual("ac", Shown(variants), "items apply in order");

            ListenToLog();
            owner.ApplySwitchCommand("nothing");
            owner.ApplySwitchCommand("none.a");
            Assert.AreEqual(2, CountLogged("no switch for the command item"), "unknown switches log");
            Assert.AreEqual("ac", Shown(variants), "and change nothing");
            owner.ApplySwitchCommand("sw.zz");
            Assert.AreEqual("a", owner.GetSwitchMap()["sw"].currentVariant, "an unknown variant changes nothing");
        }

        [EngineCheck]
        public void RemovingTheCurrentVariantShowsTheFirstRemaining()
        {
            var variants = new Dictionary<string, ShapeGroup>();
            ShapeGroup owner = MakeSwitches(variants);
            GroupSwitch sw = owner.GetSwitchMap()["sw"];
            sw.RemoveVariant("a");
            Assert.AreEqual("b", sw.currentVariant, "the first remaining becomes current");
            Assert.IsTrue(variants["b"].IsVisible(), "and is shown");
            Assert.IsTrue(variants["a"].IsVisible(), "the removed group stays as it was");
            sw.RemoveVariant("b");
            Assert.AreEqual(string.Empty, sw.currentVariant, "no variant left");
            owner.AddSwitchVariant(sw, "e", variants["a"]);
            Assert.AreEqual("e", sw.currentVariant, "the next added becomes current");
            sw.AddVariant("e", variants["b"]);
            Assert.AreEqual(1, sw.variantNames.Count, "a held name is replaced, not doubled");
            Object.DestroyImmediate(variants["c"].gameObject);
            owner.GetSwitchMap()["other"].ApplyVisibility();
        }
    }
}
