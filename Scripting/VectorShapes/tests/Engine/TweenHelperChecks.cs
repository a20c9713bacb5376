// The interaction helpers' tween and record operations and the tween definitions on the
// project's tweening library: playing tweens again from either end, collecting them by id, the
// three completion kinds, the refusal of foreign plugin types, and the value records.
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;
using OrvelTweening;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class TweenHelperChecks : EngineChecks
    {
        const float kDuration = 0.1f;

        static TweenProperty PositionProperty(Vector3 end)
        {
            var property = new TweenProperty(typeof(Transform), "position", typeof(Vector3Plugin), typeof(Vector3));
            property.vector3Value = end;
            return property;
        }

        TweenDefinition MoveDefinition(string name, string id, Vector3 end)
        {
            var definition = new TweenDefinition();
            definition.target = Make(name).transform;
            definition.id = id;
            definition.duration = kDuration;
            definition.properties.Add(PositionProperty(end));
            return definition;
        }


        [EngineCheck]
        public IEnumerator PlayingBackwardsFromTheEndReplaysAFinishedTweenThatThenSurvives()
        {
            Tweens.KillAll();
            TweenDefinition definition = MoveDefinition("Replayed", "replay", new Vector3(1f, 0f, 0f));
            definition.autoKill = true;
            Tweener tween = definition.Start(0f, 1f);
            Assert.IsNotNull(tween, "the definition starts a tween");
            var tweens = new List<Tweener> { tween };
            for (int frame = 0; frame < 10; ++frame)
                yield return null;
            Assert.IsTrue(tween.destroyed, "a tween removed on completion is gone");

            TweenDefinition kept = MoveDefinition("Kept", "replay", new Vector3(1f, 0f, 0f));
            kept.autoKill = true;
            tween = kept.Start(0f, 1f);
            var moved = (Transform)tween.target;
            tweens = new List<Tweener> { tween };
            InteractionHelpers.PlayTweens(tweens, false, true);
            for (int frame = 0; frame < 10; ++frame)
                yield return null;
            Assert.IsTrue(tween.isComplete && !tween.destroyed, "played by the helpers it survives its completion");
            Near(new Vector3(1f, 0f, 0f), moved.position, 1e-5f, "at its end");

            InteractionHelpers.PlayTweens(tweens, true, true);
            yield return null;
            Assert.IsTrue(moved.position.x < 1f && moved.position.x > 0f, "on its way back: " + Show(moved.position));
            for (int frame = 0; frame < 10; ++frame)
                yield return null;
            Near(Vector3.zero, moved.position, 1e-5f, "back at its start");
            Assert.IsFalse(tween.destroyed, "it is still there");

            InteractionHelpers.PlayTweens(tweens, false, true);
            Near(Vector3.zero, moved.position, 1e-5f, "forwards from its start");
            for (int frame = 0; frame < 10; ++frame)
                yield return null;
            Near(new Vector3(1f, 0f, 0f), moved.position, 1e-5f, "and to its end again");
            Assert.IsFalse(tween.destroyed, "surviving this completion too");
            Tweens.KillAll();
        }

        [EngineCheck]
        public IEnumerator CollectingFindsTheTweensOfAnIdThatTheObjectsTweenSetsStarted()
        {
            Tweens.KillAll();
            GameObject owner = Make("Owner");
            var set = owner.AddComponent<TweenSet>();
            TweenDefinition grow = MoveDefinition("Grown", "grow", new Vector3(0f, 2f, 0f));
            grow.autoPlay = false;
            set.definitions.Add(grow);
            set.definitions.Add(MoveDefinition("Other", "other", Vector3.one));
            yield return null;
            Assert.AreEqual(2, set.tweens.Count, "the set started both");
            Assert.IsTrue(set.HasEnabledProperties(), "its definitions have enabled properties");
            Assert.AreEqual(2, set.CountDefinitionsWithEnabledProperties(), "both");

            List<Tweener> found = InteractionHelpers.CollectTweens(null, owner, "grow");
            Assert.AreEqual(1, found.Count, "one tween of the id");
            Assert.IsTrue(ReferenceEquals(found[0].target, grow.target), "the right one");
            Assert.IsTrue(found[0].isPaused, "a definition that does not play at once waits");

            var given = new List<Tweener> { found[0] };
            List<Tweener> unchanged = InteractionHelpers.CollectTweens(given, owner, "nobody");
            Assert.IsTrue(ReferenceEquals(given, unchanged) && given.Count == 1, "an unknown id leaves the list as it was");
            Assert.AreEqual(0, InteractionHelpers.CollectTweens(null, owner, "nobody").Count, "or gives an empty one");

            set.ReleaseTweens();
            Assert.IsTrue(set.released && set.definitions == null && set.tweens == null, "a released set drops its lists");
            yield return null;
            Assert.IsTrue(owner.GetComponent<TweenSet>() == null, "and takes itself away");
            var once = Make("Once").AddComponent<TweenSetOnce>();
            GameObject onceObject = once.gameObject;
            once.Release();
            yield return null;
            Assert.IsTrue(onceObject == null, "a set started once takes its object away");
            Tweens.KillAll();
        }

        [EngineCheck]
        public IEnumerator TheThreeCompletionKindsPlayAllPlayTheNextIdOrSendAMessage()
        {
            Tweens.KillAll();
            TweenDefinition waitingNext = MoveDefinition("Next", "next", Vector3.one);
            waitingNext.autoPlay = false;
            waitingNext.duration = 1f;
            Tweener next = waitingNext.Start(0f, 1f);
            TweenDefinition waitingOther = MoveDefinition("Other", "other", Vector3.one);
            waitingOther.autoPlay = false;
            waitingOther.duration = 1f;
            Tweener other = waitingOther.Start(0f, 1f);

            TweenDefinition first = MoveDefinition("PlaysNext", "first", Vector3.one);
            first.completion = TweenDefinition.kCompletionPlayNext;
            first.nextId = "next";
            first.Start(0f, 1f);
            for (int frame = 0; frame < 8; ++frame)
                yield return null;
            Assert.IsFalse(next.isPaused, "kind 2 plays the tweens of the next id");
            Assert.IsTrue(other.isPaused, "and no other");

            TweenDefinition all = MoveDefinition("PlaysAll", "all", Vector3.one);
            all.completion = TweenDefinition.kCompletionPlayAll;
            all.Start(0f, 1f);
            for (int frame = 0; frame < 8; ++frame)
                yield return null;
            Assert.IsFalse(other.isPaused, "kind 1 plays every tween");

            var listener = Make("Told").AddComponent<MessageListener>();
            TweenDefinition told = MoveDefinition("Tells", "tells", Vector3.one);
            told.completion = TweenDefinition.kCompletionMessage;
            told.messageTarget = listener.gameObject;
            told.messageName = "Heard";
            told.parameterKind = TweenDefinition.kParameterText;
            told.messageText = "done";
            told.Start(0f, 1f);
            for (int frame = 0; frame < 8; ++frame)
                yield return null;
            Assert.AreEqual(1, listener.count, "kind 3 sends the message once");
            Assert.AreEqual("done", listener.text, "with the argument of its kind");
            Tweens.KillAll();
        }

        [EngineCheck]
        public void ADefinitionNamingAForeignPluginTypeIsRefusedAndMakesNothing()
        {
            Tweens.KillAll();
            ListenToLog();
            TweenDefinition definition = MoveDefinition("Foreign", "foreign", Vector3.one);
            definition.properties[0].pluginTypeName = "System.IO.File, mscorlib";
            Assert.IsNull(definition.Start(0f, 1f), "no tween");
            Assert.AreEqual(0, Tweens.count, "the library holds nothing");
            Assert.AreEqual(1, CountLogged("System.IO.File"), "the refusal is logged");

            definition.properties[0].pluginTypeName = "";
            Assert.IsNull(definition.Start(0f, 1f), "an empty plugin type name finds no type");
            TweenDefinition mismatched = MoveDefinition("Mismatched", "mismatched", Vector3.one);
            mismatched.properties[0].pluginTypeName = TweenPluginCatalog.NameOf(typeof(FloatPlugin));
            Assert.IsNull(mismatched.Start(0f, 1f), "a plugin given a value it cannot tween");
            Assert.AreEqual(0, Tweens.count, "still nothing");
        }

        [EngineCheck]
        public void PropertyValuesFollowTheirTypeAndCopiesAreDeep()
        {
            var property = new TweenProperty(typeof(Transform), "position", typeof(IntPlugin), typeof(int));
            property.SetValue(3.7f);
            Assert.AreEqual(4, property.GetValue(), "an int from a float by general conversion");
            property.valueTypeName = TweenPluginCatalog.NameOf(typeof(Color));
            Assert.AreEqual(new Color(1f, 1f, 1f, 1f), property.GetValue(), "a colour, white by default");
            Assert.Throws<System.InvalidCastException>(() => property.SetValue(Vector3.one));
            property.valueTypeName = "";
            property.SetValue(2);
            Assert.AreEqual(2f, property.GetValue(), "any other type is a float");

            TweenDefinition definition = MoveDefinition("Copied", "copied", Vector3.one);
            TweenDefinition copy = definition.Copy();
            Assert.IsFalse(ReferenceEquals(definition.properties, copy.properties), "its own property list");
            Assert.IsFalse(ReferenceEquals(definition.properties[0], copy.properties[0]), "copies of the properties");
            copy.properties[0].vector3Value = Vector3.zero;
            Assert.AreEqual(Vector3.one, definition.properties[0].vector3Value, "the original keeps its value");
            Assert.IsTrue(copy.target == definition.target && copy.id == "copied", "every field copied");
        }

        [EngineCheck]
        public void RecordsAreFoundByTheirObjectAndByItsName()
        {
            GameObject a = Make("RecordA");
            GameObject b = Make("RecordB");
            var records = new List<ObjectRecord> {
                new ObjectRecord(b, "b"), new ObjectRecord(a, "first a"), new ObjectRecord(a, "second a"),
            };
            Assert.AreEqual("first a", InteractionHelpers.FindByObject(records, a).label, "the first of two records of one object");
            Assert.AreEqual("b", InteractionHelpers.FindByName(records, "RecordB").label, "by the object's name");
            Assert.IsNull(InteractionHelpers.FindByName(records, "recordb"), "names compare exactly");
            Assert.IsNull(InteractionHelpers.FindByObject(records, null), "no record of nothing");
            Object.DestroyImmediate(b);
            Assert.AreEqual("b", InteractionHelpers.FindByObject(records, null).label, "a destroyed object matches a null request");
        }
    }

    public class MessageListener : MonoBehaviour
    {
        public int count;
        public string text;

        void Heard(string value)
        {
            ++count;
            text = value;
        }
    }
}
