// Class-wide operations of the shape buttons: the pointer against a collider, sounds, lists of
// tweens played forwards or backwards, the state change of an action record, and record lookups.
// They sit with the shape kit's scene helpers, which they build on, so that the buttons and the
// presentation components meet without a cycle between the assemblies.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTweening;

namespace OrvelVectorShapes
{
    public static class InteractionHelpers
    {
        const string kNoMainCamera = "Shape button: there is no main camera to aim the pointer from; the pointer misses everything";

        static IShapePointer s_Pointer = new EngineShapePointer();
        static bool s_ReportedNoCamera;

        /// Null restores the engine's input.
        public static void SetPointer(IShapePointer pointer)
        {
            s_Pointer = pointer ?? new EngineShapePointer();
        }

        public static bool PointerPressedThisFrame()
        {
            return s_Pointer.pressedThisFrame;
        }

        /// Whether a ray from the main camera through the pointer misses the collider alone. An
        /// absent collider is never missed. Without a main camera the pointer misses (logged once
        /// until a camera is there again).
        public static bool PointerMisses(Collider collider)
        {
            if (collider == null)
                return false;
            Camera camera = Camera.main;
            if (camera == null)
            {
                if (!s_ReportedNoCamera)
                    Debug.LogError(kNoMainCamera);
                s_ReportedNoCamera = true;
                return true;
            }
            s_ReportedNoCamera = false;
            Ray ray = camera.ScreenPointToRay(s_Pointer.position);
            RaycastHit hit;
            return !collider.Raycast(ray, out hit, float.PositiveInfinity);
        }

        public static void PlaySound(AudioSource source)
        {
            if (source != null)
                source.Play();
        }

        /// Plays each tween of the list, none of them removed on completion: backwards from its end
        /// or from where it stands, forwards from its start or from where it stands.
        public static void PlayTweens(List<Tweener> tweens, bool backwards, bool fromEnd)
        {
            if (tweens == null)
                return;
            foreach (Tweener tween in tweens)
            {
                if (tween == null || tween.destroyed)
                    continue;
                tween.autoKillOnComplete = false;
                if (backwards)
                {
                    if (fromEnd)
                        tween.GoTo(tween.fullDuration);
                    tween.PlayBackwards();
                }
                else
                {
                    if (fromEnd)
                        tween.Rewind();
                    tween.PlayForward();
                }
            }
        }

        /// Appends to the list (a new one when absent) the tweens of the id that the object's
        /// tween sets started, when the library knows a tween of that id at all.
        public static List<Tweener> CollectTweens(List<Tweener> list, GameObject gameObject, string id)
        {
            if (list == null)
                list = new List<Tweener>();
            if (gameObject == null || Tweens.GetTweensById(id, true).Count == 0)
                return list;
            foreach (TweenSet set in gameObject.GetComponents<TweenSet>())
            {
                if (set.tweens == null)
                    continue;
                foreach (Tweener tween in set.tweens)
                {
                    if (tween != null && string.Equals(tween.id, id, StringComparison.Ordinal))
                        list.Add(tween);
                }
            }
            return list;
        }

        /// The record's state change: its hide list switched off and its show list on (each
        /// object alone), its destroy list destroyed with their meshes, its spawn list cloned.
        public static void ApplyStateChange(ButtonActions record)
        {
            if (record == null)
                return;
            SceneUtility.SetActiveAll(record.switchOff, false);
            SceneUtility.SetActiveAll(record.switchOn, true);
            DestroyAll(record.destroy);
            if (record.spawn == null)
                return;
            foreach (GameObject prefab in record.spawn)
            {
                if (prefab != null)
                    OrvelEngine.Object.Instantiate(prefab);
            }
        }

        /// Destroys every listed object with the meshes the kit generated for it.
        public static void DestroyAll(List<GameObject> objects)
        {
            if (objects == null)
                return;
            foreach (GameObject listed in objects)
                SceneUtility.DestroyObjectWithMeshes(listed);
        }

        /// The first record whose object equals the given one by engine equality, or null.
        public static T FindByObject<T>(List<T> records, OrvelEngine.Object target) where T : class, IObjectRecord
        {
            if (records == null)
                return null;
            foreach (T record in records)
            {
                if (record != null && record.GetRecordObject() == target)
                    return record;
            }
            return null;
        }

        /// The first record whose object's name is the name (ordinal), or null.
        public static T FindByName<T>(List<T> records, string name) where T : class, IObjectRecord
        {
            if (records == null)
                return null;
            foreach (T record in records)
            {
                if (record == null)
                    continue;
                OrvelEngine.Object recorded = record.GetRecordObject();
                if (recorded != null && string.Equals(recorded.name, name, StringComparison.Ordinal))
                    return record;
            }
            return null;
        }
    }
}
