// One setting applied to every member of a shape group at once. A null list does nothing;
// members that are null or have no spline are skipped. A rebuild is the shape's full refresh.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class GroupMemberOps
    {
        const char kTrimMarker = '_';
        const float kNoAngle = -1f;

        static IEnumerable<GroupMemberRecord> Live(List<GroupMemberRecord> members)
        {
            if (members == null)
                yield break;
            foreach (GroupMemberRecord member in members)
            {
                if (member != null && member.spline != null)
                    yield return member;
            }
        }

        static void Rebuild(GroupMemberRecord member)
        {
            member.spline.GetShape().RefreshMeshWith(true, true, true);
        }

        public static void SetVerticesPerSegment(List<GroupMemberRecord> members, int n)
        {
            foreach (GroupMemberRecord member in Live(members))
            {
                if (member.spline.GetKind() != 0 && member.spline.GetVerticesPerSegment() != n)
                    member.spline.SetVerticesPerSegment(n);
            }
        }

        public static void ScaleVerticesPerSegment(List<GroupMemberRecord> members, float factor, int max)
        {
            foreach (GroupMemberRecord member in Live(members))
                member.spline.SetVerticesPerSegment(Mathf.RoundToInt(Mathf.Clamp(member.verticesPerSegment * factor, 1f, max)));
        }

        /// Relative widths scale the recorded width, so repeated calls do not compound.
        public static void SetAntialiasingWidth(List<GroupMemberRecord> members, float value, bool relative, bool rebuild)
        {
            foreach (GroupMemberRecord member in Live(members))
            {
                member.spline.GetOutline().SetAntialiasingWidth(relative ? member.antialiasingWidth * value : value);
                if (rebuild)
                    Rebuild(member);
            }
        }

        /// Relative widths scale the current width, so repeated calls compound.
        public static void SetOutlineWidth(List<GroupMemberRecord> members, float value, bool relative, bool rebuild)
        {
            foreach (GroupMemberRecord member in Live(members))
            {
                ISplineOutline outline = member.spline.GetOutline();
                outline.SetWidth(relative ? outline.GetWidth() * value : value);
                if (rebuild)
                    Rebuild(member);
            }
        }

        public static void SetCompensateScale(List<GroupMemberRecord> members, bool value, bool rebuild)
        {
            foreach (GroupMemberRecord member in Live(members))
            {
                member.spline.GetShape().compensateScale = value;
                if (rebuild)
                    Rebuild(member);
            }
        }

        static Color WithAlpha(Color color, float alpha)
        {
            return new Color(color.r, color.g, color.b, alpha);
        }

        public static void SetAlpha(List<GroupMemberRecord> members, float value, bool relative, bool rebuild)
        {
            foreach (GroupMemberRecord member in Live(members))
            {
                ISpline spline = member.spline;
                VectorShape shape = spline.GetShape();
                spline.SetFillColor1(WithAlpha(spline.GetFillColor1(), relative ? member.fillColor1.a * value : value));
                shape.SetFillColor2(WithAlpha(shape.GetFillColor2(), relative ? member.fillColor2.a * value : value));
                spline.SetOutlineColor1(WithAlpha(spline.GetOutlineColor1(), relative ? member.outlineColor1.a * value : value));
                if (rebuild)
                    Rebuild(member);
            }
        }

        /// An angle of -1 leaves the optimize angle as it is.
        public static void SetOptimization(List<GroupMemberRecord> members, bool optimize, float angle)
        {
            foreach (GroupMemberRecord member in Live(members))
            {
                member.spline.SetVertexCountFlag(optimize);
                if (!Mathf.Approximately(angle, kNoAngle))
                    member.spline.SetAuxiliarySize(angle);
            }
        }

        /// Names holding the marker become the part before the first '_'.
        public static void TrimNames(GameObject root)
        {
            if (root == null)
                return;
            foreach (Transform node in root.GetComponentsInSubtree<Transform>(true))
            {
                string name = node.gameObject.name;
                int marker = name.IndexOf(kTrimMarker);
                if (marker >= 0)
                    node.gameObject.name = name.Substring(0, marker);
            }
        }
    }
}
