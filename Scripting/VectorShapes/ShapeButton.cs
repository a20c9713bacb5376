// Turns an object with a collider (usually a shape with one) into a button: each frame the
// pointer is tested against the collider; entering, leaving and pressing over it play the
// phases' sounds and tweens, and a press runs the button's actions, each of them once.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeButton : MonoBehaviour
    {
        /// Sent to the listed components on a click, with the button's object as its argument.
        public const string kClickMessage = "OnShapeButtonClick";

        public TriggerActionSet actions;
        /// A click also destroys the actions' destroy list (its switch and spawn lists run with
        /// the click's own actions).
        public bool applyStateChange = true;
        /// The pointer was over the collider in the previous frame.
        public bool hovering;

        void Awake()
        {
            GetActions();
        }

        void Start()
        {
            TriggerActionSet record = GetActions();
            record.SetDefaultReceiver(gameObject);
            record.tweened1 = InteractionHelpers.CollectTweens(record.tweened1, record.phase1.receiver, record.phase1.message);
            record.tweened2 = InteractionHelpers.CollectTweens(record.tweened2, record.phase2.receiver, record.phase2.message);
            record.tweened3 = InteractionHelpers.CollectTweens(record.tweened3, record.phase3.receiver, record.phase3.message);
        }

        void Update()
        {
            TriggerActionSet record = GetActions();
            if (record.clickRequested)
            {
                record.clickRequested = false;
                Click();
                return;
            }
            if (InteractionHelpers.PointerMisses(collider as Collider))
            {
                if (hovering)
                {
                    hovering = false;
                    HoverExit();
                }
                return;
            }
            if (!InteractionHelpers.PointerPressedThisFrame())
            {
                if (!hovering)
                {
                    HoverEnter();
                    hovering = true;
                }
                return;
            }
            Click();
        }

        public TriggerActionSet GetActions()
        {
            if (actions == null)
                actions = new TriggerActionSet();
            actions.EnsureParts();
            return actions;
        }

        public void SetActions(TriggerActionSet value)
        {
            actions = value;
        }

        public virtual void Click()
        {
            TriggerActionSet record = GetActions();
            Feedback(record.phase1, record.tweened1);
            PerformActions();
            // The state change's switch and spawn lists are the ones PerformActions just ran:
            // only its destroy list is left, so that each action runs once per click.
            if (applyStateChange)
                InteractionHelpers.DestroyAll(record.destroy);
            if (record.unloadAfter)
                Resources.UnloadUnusedAssets();
        }

        public virtual void HoverEnter()
        {
            TriggerActionSet record = GetActions();
            Feedback(record.phase2, record.tweened2);
        }

        public virtual void HoverExit()
        {
            TriggerActionSet record = GetActions();
            Feedback(record.phase3, record.tweened3);
        }

        static void Feedback(TriggerPhase phase, System.Collections.Generic.List<OrvelTweening.Tweener> tweens)
        {
            InteractionHelpers.PlaySound(phase.sound);
            InteractionHelpers.PlayTweens(tweens, phase.playBackwards, phase.fromEnd);
        }

        /// The click's messages, then the switch-on list, the clones at the button and the
        /// switch-off list.
        public void PerformActions()
        {
            TriggerActionSet record = GetActions();
            if (record.notify != null)
            {
                foreach (Component listener in record.notify)
                {
                    if (listener != null)
                        listener.SendMessage(kClickMessage, gameObject, SendMessageOptions.DontRequireReceiver);
                }
            }
            SceneUtility.SetActiveAll(record.activate, true);
            if (record.spawn != null)
            {
                foreach (GameObject prefab in record.spawn)
                {
                    if (prefab != null)
                        Instantiate(prefab, transform.position, Quaternion.identity);
                }
            }
            SceneUtility.SetActiveAll(record.deactivate, false);
        }
    }
}
