// Every spline shape below the group's object is a member. The group shows, hides, fades and
// restyles its members at once and spreads their mesh rebuilds over frames: a requested refresh
// rebuilds refreshBatchSize members per frame. Named switches show one child group out of several.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeGroup : MonoBehaviour
    {
        const string kUnknownSwitch = "Shape group: no switch for the command item ";
        const string kControllerOff = "Shape group: a density controller on the same object was switched off";
        const float kMinDensityFactor = 0.1f;
        const int kMaxRelativeVertices = 100;
        const float kKeepAngle = -1f;
        /// Prunes destroyed magnets from the magnet list.
        static readonly Predicate<ShapeMagnet> s_IsGone = magnet => magnet == null;

        public List<GroupMemberRecord> members;
        public List<ShapeGroup> subgroups;
        public List<VectorShapeStyle> stampStyles = new List<VectorShapeStyle>();
        public List<string> stampNamePatterns = new List<string>();
        public Vector3[] bounds;
        public List<string> switchNames = new List<string>();
        public List<GroupSwitch> switches = new List<GroupSwitch>();
        [NonSerialized]
        public Dictionary<string, GroupSwitch> switchMap;
        public string selectedSwitchName = string.Empty;
        public List<ShapeMagnet> magnets;
        public MagnetGroupFlags magnetFlags;
        public bool applySettingsEachFrame;
        public bool skipUvAssignment;
        public bool startupCoroutine;
        public bool compensateScale;
        public float antialiasingWidth = 1f;
        public int verticesPerSegment = 3;
        public float opacity = 1f;
        public float antialiasingFactor = 1f;
        public float densityFactor = 1f;
        public float opacityFactor = 1f;
        public bool optimizeVertices;
        public float optimizeAngle = 5f;
        public bool relativeMode = true;
        public Vector3 center;
        public bool excludeSubgroupMembers;
        public int refreshBatchSize = 8;
        public bool fullMemberRefresh;
        public bool refreshing;
        public int refreshCursor;
        public bool refreshFlaggedOnly;
        public bool refreshPending;
        public float appliedAntialiasingWidth;
        public int appliedVerticesPerSegment;
        public float appliedAntialiasingFactor;
        public float appliedDensityFactor;

        public List<GroupMemberRecord> GetMembers()
        {
            if (members == null)
                members = new List<GroupMemberRecord>();
            return members;
        }

        static bool Alive(GroupMemberRecord record)
        {
            return record != null && record.spline != null && record.spline.GetShape() != null;
        }

        VectorShape FirstMemberShape()
        {
            if (members == null || members.Count == 0 || !Alive(members[0]))
                return null;
            return members[0].spline.GetShape();
        }

        // ---- Members and scanning ----

        public void Rebuild()
        {
            GetMembers();
            if (subgroups == null)
                subgroups = new List<ShapeGroup>();
            subgroups.RemoveAll(group => group == null);

            var excluded = new List<long>();
            if (excludeSubgroupMembers)
            {
                foreach (ShapeGroup subgroup in subgroups)
                {
                    subgroup.Rebuild();
                    foreach (GroupMemberRecord record in subgroup.GetMembers())
                    {
                        if (record != null && record.spline != null)
                            excluded.Add(record.spline.GetShapeId());
                    }
                }
            }

            ISpline[] splines = SplineFactory.WrapAllInChildren(this);
            if (splines == null || splines.Length == 0)
            {
                members.Clear();
                return;
            }
            var pool = new List<GroupMemberRecord>(members);
            pool.RemoveAll(record => record == null);
            members = new List<GroupMemberRecord>();
            foreach (ISpline spline in splines)
            {
                if (excluded.Contains(spline.GetShapeId()))
                    continue;
                GroupMemberRecord record;
                if (pool.Count == 0)
                {
                    record = ScriptableObject.CreateInstance<GroupMemberRecord>();
                }
                else
                {
                    record = pool[0];
                    pool.RemoveAt(0);
                }
                FillRecord(spline, record);
                members.Add(record);
            }
            pool.Clear();
            ComputeBounds();
            antialiasingFactor = 1f;
            densityFactor = 1f;
        }

        static void FillRecord(ISpline spline, GroupMemberRecord record)
        {
            VectorShape shape = spline.GetShape();
            Transform transform = shape.transform;
            record.spline = spline;
            record.antialiasingWidth = spline.GetOutline().GetAntialiasingWidth();
            record.verticesPerSegment = spline.GetVerticesPerSegment();
            record.fillColor1 = spline.GetFillColor1();
            record.fillColor2 = shape.fillColor2;
            record.outlineColor1 = shape.outlineColor1;
            record.outlineColor2 = shape.outlineColor2;
            int count = spline.GetPointCount();
            record.points = new MemberPointRecord[count];
            Vector2 gradient = spline.GetFill().GetGradientOffset();
            record.gradientWorldOffset = transform.TransformPoint(new Vector3(gradient.x, gradient.y, 0f));
            Vector3 offset1 = transform.TransformPoint(new Vector3(shape.texture1Offset.x, shape.texture1Offset.y, 0f));
            Vector3 offset2 = transform.TransformPoint(new Vector3(shape.texture2Offset.x, shape.texture2Offset.y, 0f));
            record.texture1Offset = new Vector2(offset1.x, offset1.y);
            record.texture2Offset = new Vector2(offset2.x, offset2.y);
            record.texture1Scale = shape.texture1Scale;
            record.texture2Scale = shape.texture2Scale;
            record.texture1Angle = shape.texture1Angle;
            record.texture2Angle = shape.texture2Angle;
            record.worldPosition = transform.position;
            record.rotation = transform.rotation;
            record.lossyScale = transform.lossyScale;
            RecordPoints(spline, record, count);
        }

        public static void RecordPoints(ISpline spline, GroupMemberRecord record, int count)
        {
            for (int i = 0; i < count; ++i)
            {
                ISplinePoint point = spline.GetPoint(i);
                record.points[i] = new MemberPointRecord
                {
                    position = point.GetWorldPosition(),
                    inCtrlPosition = point.GetInCtrlWorldPosition(),
                    outCtrlPosition = point.GetOutCtrlWorldPosition(),
                };
            }
        }

        public void RebuildHierarchy()
        {
            GroupMemberOps.TrimNames(gameObject);
            Rebuild();
        }

        public void AddSubgroup(ShapeGroup other)
        {
            if (other == null)
                return;
            if (subgroups == null)
                subgroups = new List<ShapeGroup>();
            if (other.subgroups != null && other.subgroups.Contains(this))
                return;
            subgroups.Add(other);
        }

        public void ComputeBounds()
        {
            VectorShape first = FirstMemberShape();
            if (first == null || first.GetPointCount() == 0)
                return;
            Vector3 start = first.GetPointWorldPosition(0);
            bounds = new[] { start, start };
            foreach (GroupMemberRecord record in members)
            {
                if (Alive(record))
                    ExpandBounds(record.spline.GetShape());
            }
            center = (bounds[0] + bounds[1]) * 0.5f;
        }

        void ExpandBounds(VectorShape shape)
        {
            Vector3 min = bounds[0];
            Vector3 max = bounds[1];
            for (int i = 0; i < shape.GetPointCount(); ++i)
            {
                Vector3 p = shape.GetPointWorldPosition(i);
                min.x = Mathf.Min(min.x, p.x);
                min.y = Mathf.Min(min.y, p.y);
                max.x = Mathf.Max(max.x, p.x);
                max.y = Mathf.Max(max.y, p.y);
            }
            float z = shape.transform.position.z;
            min.z = Mathf.Min(min.z, z);
            max.z = Mathf.Max(max.z, z);
            bounds[0] = min;
            bounds[1] = max;
        }

        public int GetMaxVerticesPerSegment()
        {
            int largest = 0;
            if (members == null)
                return largest;
            foreach (GroupMemberRecord record in members)
            {
                if (record != null)
                    largest = Math.Max(largest, record.verticesPerSegment);
            }
            return largest;
        }

        // ---- Visibility ----

        public bool IsVisible()
        {
            VectorShape first = FirstMemberShape();
            return first == null || first.GetRendererEnabled();
        }

        public void SetVisible(bool visible)
        {
            VectorShape first = FirstMemberShape();
            if (first == null || first.GetRendererEnabled() == visible)
                return;
            foreach (GroupMemberRecord record in members)
            {
                if (Alive(record))
                    record.spline.GetShape().SetRendererEnabled(visible);
            }
            RequestRefresh();
        }

        public void SetMembersVisible(bool visible)
        {
            SetVisible(visible);
        }

        // ---- Settings ----

        public bool SkipUvAssignment
        {
            get { return skipUvAssignment; }
            set
            {
                if (value == skipUvAssignment)
                    return;
                skipUvAssignment = value;
                foreach (GroupMemberRecord record in GetMembers())
                {
                    if (Alive(record))
                        record.spline.GetShape().skipUvAssignment = value;
                }
            }
        }

        public bool StartupCoroutine
        {
            get { return startupCoroutine; }
            set
            {
                if (value == startupCoroutine)
                    return;
                startupCoroutine = value;
                foreach (GroupMemberRecord record in GetMembers())
                {
                    if (Alive(record))
                        record.spline.GetShape().startupCoroutine = value;
                }
            }
        }

        public bool CompensateScale
        {
            get { return compensateScale; }
            set
            {
                if (value == compensateScale)
                    return;
                compensateScale = value;
                GroupMemberOps.SetCompensateScale(members, value, true);
            }
        }

        public int VerticesPerSegment
        {
            get { return verticesPerSegment; }
            set { verticesPerSegment = Math.Max(1, value); }
        }

        public float Opacity
        {
            get { return opacity; }
            set
            {
                if (Mathf.Approximately(value, opacity))
                    return;
                opacity = value;
                ApplyOpacity();
            }
        }

        public float OpacityFactor
        {
            get { return opacityFactor; }
            set
            {
                if (Mathf.Approximately(value, opacityFactor))
                    return;
                opacityFactor = value;
                ApplyOpacity();
            }
        }

        public bool OptimizeVertices
        {
            get { return optimizeVertices; }
            set
            {
                if (value == optimizeVertices)
                    return;
                optimizeVertices = value;
                ApplyOptimizeSettings(value, kKeepAngle);
            }
        }

        public float OptimizeAngle
        {
            get { return optimizeAngle; }
            set
            {
                if (Mathf.Approximately(value, optimizeAngle) || value < 0f)
                    return;
                optimizeAngle = value;
                ApplyOptimizeSettings(optimizeVertices, value);
            }
        }

        public void SetOpacityIfVisible(float value)
        {
            if (!IsVisible())
                return;
            if (relativeMode)
                OpacityFactor = value;
            else
                Opacity = value;
            ApplyOpacity();
            RequestRefresh();
        }

        public void ApplyOpacity()
        {
            if (relativeMode)
            {
                GroupMemberOps.SetAlpha(members, opacityFactor, true, false);
                return;
            }
            GroupMemberOps.SetAlpha(members, opacity, false, false);
            RequestRefresh();
        }

        public void ApplyAntialiasing()
        {
            if (relativeMode)
            {
                GroupMemberOps.SetAntialiasingWidth(members, antialiasingFactor, true, false);
                appliedAntialiasingFactor = antialiasingFactor;
                return;
            }
            GroupMemberOps.SetAntialiasingWidth(members, antialiasingWidth, false, false);
            appliedAntialiasingWidth = antialiasingWidth;
        }

        public void ApplyDensity()
        {
            if (relativeMode)
            {
                densityFactor = Mathf.Max(densityFactor, kMinDensityFactor);
                GroupMemberOps.ScaleVerticesPerSegment(members, densityFactor, kMaxRelativeVertices);
                appliedDensityFactor = densityFactor;
                return;
            }
            GroupMemberOps.SetVerticesPerSegment(members, verticesPerSegment);
            appliedVerticesPerSegment = verticesPerSegment;
        }

        public void ApplyOptimizeSettings(bool flag, float angle)
        {
            GroupMemberOps.SetOptimization(members, flag, angle);
            RequestRefresh();
        }

        public void ResetSettings()
        {
            if (members == null)
                return;
            antialiasingFactor = appliedAntialiasingFactor = 1f;
            densityFactor = appliedDensityFactor = 1f;
            relativeMode = true;
            applySettingsEachFrame = false;
            ApplyDensity();
            ApplyAntialiasing();
            foreach (GroupMemberRecord record in members)
            {
                if (Alive(record))
                    record.spline.GetShape().Rebuild(true, true, true);
            }
        }

        public void ApplyChangedSettings()
        {
            if (relativeMode)
            {
                if (!Mathf.Approximately(antialiasingFactor, appliedAntialiasingFactor))
                    ApplyAntialiasing();
                if (!Mathf.Approximately(densityFactor, appliedDensityFactor))
                    ApplyDensity();
            }
            else
            {
                if (!Mathf.Approximately(antialiasingWidth, appliedAntialiasingWidth))
                    ApplyAntialiasing();
                if (!Mathf.Approximately(verticesPerSegment, appliedVerticesPerSegment))
                    ApplyDensity();
            }
            RequestRefresh();
        }

        // ---- Style stamping ----

        public void AddStyleStamp(VectorShapeStyle style)
        {
            stampStyles.Add(style);
            stampNamePatterns.Add(string.Empty);
        }

        public void ApplyStylesByName()
        {
            if (stampNamePatterns == null || stampNamePatterns.Count == 0)
                return;
            StampStyles(stampNamePatterns, stampStyles);
        }

        public void ApplyPhysicsStylesByName()
        {
            StampPhysicsStyles(stampNamePatterns, stampStyles);
        }

        IEnumerable<VectorShape> MatchingShapes(string pattern)
        {
            if (members == null || pattern == null)
                yield break;
            foreach (GroupMemberRecord record in members)
            {
                if (!Alive(record))
                    continue;
                if (record.spline.GetGameObject().name.IndexOf(pattern, StringComparison.Ordinal) >= 0)
                    yield return record.spline.GetShape();
            }
        }

        public void StampStyles(List<string> patterns, List<VectorShapeStyle> styles)
        {
            for (int i = 0; i < patterns.Count && i < styles.Count; ++i)
            {
                VectorShapeStyle style = styles[i];
                if (style == null)
                    continue;
                foreach (VectorShape shape in MatchingShapes(patterns[i]))
                {
                    shape.SetStyle(null);
                    shape.SetTexture1Mode(style.texture1Mode);
                    shape.SetTexture2Mode(style.texture2Mode);
                    shape.SetTexture1Offset(style.texture1Offset);
                    shape.SetTexture2Offset(style.texture2Offset);
                    shape.SetTexture1Angle(style.texture1Angle);
                    shape.SetTexture2Angle(style.texture2Angle);
                    shape.SetTexture2Scale(style.texture2Scale);
                    shape.SetTexture1Scale(style.texture1Scale);
                    shape.SetFillType(style.fillType);
                    shape.SetFillColor1(style.fillColor1);
                    shape.SetFillColor2(style.fillColor2);
                    shape.SetGradientAngle(style.gradientAngle);
                    shape.SetGradientOffset(style.gradientOffset);
                    shape.SetGradientScale(style.gradientScale);
                    shape.SetOutlineType(style.outlineType);
                    shape.SetOutlineColor1(style.outlineColor1);
                    shape.SetOutlineColor2(style.outlineColor2);
                    shape.SetOutlineWidth(style.outlineWidth);
                    shape.SetOutlineColorMode(style.outlineColorMode);
                    shape.SetOutlineOffset(style.outlineOffset);
                    shape.SetOutlineTextureLength(style.outlineTextureLength);
                    shape.SetOutlineCornerMode(style.outlineCornerMode);
                    shape.SetOptimizeVertices(style.optimizeVertices);
                    shape.SetOptimizeAngle(style.optimizeAngle);
                    shape.RefreshMesh();
                }
            }
        }

        public void StampPhysicsStyles(List<string> patterns, List<VectorShapeStyle> styles)
        {
            for (int i = 0; i < patterns.Count && i < styles.Count; ++i)
            {
                VectorShapeStyle style = styles[i];
                if (style == null)
                    continue;
                foreach (VectorShape shape in MatchingShapes(patterns[i]))
                {
                    shape.SetPhysicsType(style.physicsType);
                    shape.SetPhysicsMaterial(style.physicsMaterial);
                    shape.SetPhysicsVertexCount(style.physicsVertexCount);
                    shape.SetPhysicsOffset(style.physicsOffset);
                    shape.SetPhysicsDepth(style.physicsDepth);
                    shape.SetPhysicsInEditor(style.physicsInEditor);
                    shape.RefreshMesh();
                }
            }
        }

        // ---- Refresh ----

        public void RequestRefresh()
        {
            if (refreshing)
                refreshPending = true;
            else
                refreshing = true;
            refreshFlaggedOnly = false;
        }

        public void RequestFlaggedRefresh()
        {
            if (refreshing)
                refreshPending = true;
            else
                refreshing = true;
            refreshFlaggedOnly = true;
        }

        void Update()
        {
            UpdateFrame();
        }

        public void UpdateFrame()
        {
            if (applySettingsEachFrame)
                ApplyChangedSettings();
            ContinueRefresh();
        }

        public void ContinueRefresh()
        {
            if (refreshing)
            {
                RefreshNextBatch();
            }
            else if (refreshPending)
            {
                refreshPending = false;
                refreshing = true;
                RefreshNextBatch();
            }
        }

        public void RefreshNextBatch()
        {
            RefreshBatch(refreshBatchSize);
        }

        public void RefreshBatch(int count)
        {
            List<GroupMemberRecord> list = GetMembers();
            int end = refreshCursor + count;
            bool last = false;
            if (end > list.Count || count <= 0)
            {
                end = list.Count;
                last = true;
            }
            while (refreshCursor < end)
            {
                GroupMemberRecord record = list[refreshCursor];
                if (!Alive(record))
                {
                    Rebuild();
                    break;
                }
                ++refreshCursor;
                if (refreshFlaggedOnly && !record.spline.GetGroupRefreshFlag())
                    continue;
                RefreshMember(record.spline, fullMemberRefresh);
                record.spline.SetGroupRefreshFlag(false);
            }
            if (last)
            {
                refreshCursor = 0;
                refreshing = false;
            }
        }

        public static void RefreshMember(ISpline spline, bool full)
        {
            if (full)
            {
                spline.SetVertexCountFlag(false);
                spline.RefreshMeshWithOptions(false, true, false, true);
                return;
            }
            spline.Refresh(false);
        }

        // ---- Texture frames fitted to the group ----

        public void FitTexturesToWidth()
        {
            FitTexturesToBounds(true);
        }

        public void FitTexturesToHeight()
        {
            FitTexturesToBounds(false);
        }

        /// A group without extent along the axis keeps the members' texture scales.
        public void FitTexturesToBounds(bool horizontal)
        {
            ComputeBounds();
            if (bounds == null || members == null)
                return;
            Vector3 min = bounds[0];
            Vector3 max = bounds[1];
            float extent = horizontal ? Mathf.Abs(max.x - min.x) : Mathf.Abs(max.y - min.y);
            foreach (GroupMemberRecord record in members)
            {
                if (!Alive(record))
                    continue;
                VectorShape shape = record.spline.GetShape();
                Vector3 d = center - shape.transform.position;
                shape.texture1Offset = new Vector2(d.x, d.y);
                shape.texture2Offset = new Vector2(d.x, d.y);
                if (extent > 0f)
                {
                    shape.texture1Scale = 1f / extent;
                    shape.texture2Scale = 1f / extent;
                }
                shape.texture1Angle = 0f;
                shape.texture2Angle = 0f;
                shape.Rebuild(true, true, true);
            }
        }

        // ---- Switches ----

        public Dictionary<string, GroupSwitch> GetSwitchMap()
        {
            if (switchMap == null)
                BuildSwitchMap();
            return switchMap;
        }

        public void BuildSwitchMap()
        {
            if (switchNames == null)
                switchNames = new List<string>();
            if (switches == null)
                switches = new List<GroupSwitch>();
            switchMap = new Dictionary<string, GroupSwitch>();
            for (int i = 0; i < switchNames.Count && i < switches.Count; ++i)
                switchMap[switchNames[i]] = switches[i];
        }

        /// A name already listed gets the new switch in its place: appended again, the two lists
        /// would hold the name twice and the table built from them only the later switch.
        public void AddSwitch(string name, GroupSwitch groupSwitch)
        {
            Dictionary<string, GroupSwitch> map = GetSwitchMap();
            int existing = switchNames.IndexOf(name);
            map[name] = groupSwitch;
            if (existing >= 0)
            {
                switches[existing] = groupSwitch;
                return;
            }
            switchNames.Add(name);
            switches.Add(groupSwitch);
        }

        public void RemoveSwitch(string name)
        {
            Dictionary<string, GroupSwitch> map = GetSwitchMap();
            int index = switchNames.IndexOf(name);
            if (index >= 0)
            {
                switchNames.RemoveAt(index);
                if (index < switches.Count)
                    switches.RemoveAt(index);
            }
            map.Remove(name);
            if (map.Count == 0)
                selectedSwitchName = string.Empty;
        }

        public void SetSwitchVariant(string switchName, string variantName)
        {
            GroupSwitch groupSwitch;
            if (switchName != null && GetSwitchMap().TryGetValue(switchName, out groupSwitch) && groupSwitch != null)
                groupSwitch.SetCurrentVariant(variantName);
        }

        public void AddSwitchVariant(GroupSwitch groupSwitch, string variantName, ShapeGroup group)
        {
            if (groupSwitch == null)
                return;
            groupSwitch.AddVariant(variantName, group);
            if (string.IsNullOrEmpty(groupSwitch.currentVariant))
                groupSwitch.currentVariant = variantName;
            groupSwitch.ApplyVisibility();
        }

        public GroupSwitch FindSwitchWithVariant(string variantName)
        {
            GroupSwitch found = null;
            if (variantName == null)
                return null;
            foreach (KeyValuePair<string, GroupSwitch> entry in GetSwitchMap())
            {
                if (entry.Value != null && entry.Value.GetVariantMap().ContainsKey(variantName))
                    found = entry.Value;
            }
            return found;
        }

        public void SelectSwitch(string name, bool on)
        {
            Dictionary<string, GroupSwitch> map = GetSwitchMap();
            if (!on)
            {
                GroupSwitch named;
                if (name != null && map.TryGetValue(name, out named) && named != null)
                    named.selected = false;
                return;
            }
            if (selectedSwitchName == name)
                return;
            selectedSwitchName = name;
            foreach (KeyValuePair<string, GroupSwitch> entry in map)
            {
                if (entry.Value != null)
                    entry.Value.selected = entry.Key == name;
            }
        }

        public void ApplySwitchCommand(string command)
        {
            if (command == null)
                return;
            foreach (string item in command.Split(','))
            {
                string[] parts = item.Split('.');
                GroupSwitch groupSwitch;
                string variant;
                if (parts.Length == 1)
                {
                    groupSwitch = FindSwitchWithVariant(item);
                    variant = item;
                }
                else
                {
                    GetSwitchMap().TryGetValue(parts[0], out groupSwitch);
                    variant = parts[1];
                }
                if (groupSwitch != null)
                    groupSwitch.SetCurrentVariant(variant);
                else
                    Debug.Log(kUnknownSwitch + "\"" + item + "\"");
            }
        }

        // ---- Magnets ----

        /// The group's magnet deformers, without destroyed ones.
        public List<ShapeMagnet> GetMagnets()
        {
            if (magnets == null)
                magnets = new List<ShapeMagnet>();
            else
                magnets.RemoveAll(s_IsGone);
            return magnets;
        }

        public void SetMagnets(List<ShapeMagnet> value)
        {
            magnets = value;
        }

        /// The flags the group's magnets share.
        public MagnetGroupFlags GetMagnetFlags()
        {
            if (magnetFlags == null)
                magnetFlags = new MagnetGroupFlags();
            return magnetFlags;
        }

        public void SetMagnetFlags(MagnetGroupFlags value)
        {
            magnetFlags = value;
        }

        /// Every magnet recomputes its influences at its next update.
        public void MarkMagnetsForUpdate()
        {
            foreach (ShapeMagnet magnet in GetMagnets())
                magnet.forceUpdate = true;
        }

        /// Every magnet captures its rest pose and points again.
        public void SetUpMagnets()
        {
            foreach (ShapeMagnet magnet in GetMagnets().ToArray())
                magnet.Rebuild();
        }

        void Start()
        {
            ApplySwitches();
        }

        public void ApplySwitches()
        {
            if (GetMembers().Count == 0)
                Rebuild();
            foreach (GroupSwitch groupSwitch in GetSwitchMap().Values)
            {
                if (groupSwitch != null)
                    groupSwitch.ApplyVisibility();
            }
        }

        // ---- Others ----

        public void ApplyRenderQueues()
        {
            if (members == null)
                return;
            foreach (GroupMemberRecord record in members)
            {
                if (record == null || record.spline == null)
                    continue;
                GameObject owner = record.spline.GetGameObject();
                RenderQueueSetter setter = owner != null ? owner.GetComponent<RenderQueueSetter>() : null;
                if (setter != null)
                    setter.Apply();
            }
        }

        /// Runs when the editor checks the component's values; a group drives its members itself,
        /// so an active density controller beside it is switched off.
        void OnValidate()
        {
            CheckDensityController();
        }

        public void CheckDensityController()
        {
            DensityController controller = GetComponent<DensityController>();
            if (controller == null || !controller.active)
                return;
            controller.active = false;
            Debug.LogWarning(kControllerOff);
        }
    }
}
