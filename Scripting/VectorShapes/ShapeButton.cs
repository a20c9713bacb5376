// Turns an object with a collider (usually a shape with one) into a button: each frame the
// pointer is tested against the collider; entering, leaving and pressing over it play the
// events' sounds and tweens, and a press runs the button's actions, each of them once.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeButton : MonoBehaviour
    {
        /// Sent to the listed components on a click, with the button's object as its argument.
        public const string kClickMessage = "OnShapeButtonClick";

        public ButtonActions actions;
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
            ButtonActions record = GetActions();
            record.SetDefaultOwner(gameObject);
            record.clickTweens = InteractionHelpers.CollectTweens(record.clickTweens, record.click.owner, record.click.tweenId);
            record.hoverEnterTweens = InteractionHelpers.CollectTweens(record.hoverEnterTweens, record.hoverEnter.owner, record.hoverEnter.tweenId);
            record.hoverExitTweens = InteractionHelpers.CollectTweens(record.hoverExitTweens, record.hoverExit.owner, record.hoverExit.tweenId);
        }

        void Update()
        {
            ButtonActions record = GetActions();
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

        public ButtonActions GetActions()
        {
            if (actions == null)
                actions = new ButtonActions();
            actions.EnsureParts();
            return actions;
        }

        public void SetActions(ButtonActions value)
        {
            actions = value;
        }

        public virtual void Click()
        {
            ButtonActions record = GetActions();
            Feedback(record.click, record.clickTweens);
            PerformActions();
            // The state change's switch and spawn lists are the ones PerformActions just ran:
            // only its destroy list is left, so that each action runs once per click.
            if (applyStateChange)
                InteractionHelpers.DestroyAll(record.destroy);
            if (record.unloadAssets)
                Resources.UnloadUnusedAssets();
        }

        public virtual void HoverEnter()
        {
            ButtonActions record = GetActions();
            Feedback(record.hoverEnter, record.hoverEnterTweens);
        }

        public virtual void HoverExit()
        {
            ButtonActions record = GetActions();
            Feedback(record.hoverExit, record.hoverExitTweens);
        }

        static void Feedback(ButtonFeedback feedback, System.Collections.Generic.List<OrvelTweening.Tweener> tweens)
        {
            InteractionHelpers.PlaySound(feedback.sound);
            InteractionHelpers.PlayTweens(tweens, feedback.playBackwards, feedback.fromEnd);
        }

        /// The click's messages, then the switch-on list, the clones at the button and the
        /// switch-off list.
        public void PerformActions()
        {
            ButtonActions record = GetActions();
            if (record.messaged != null)
            {
                foreach (Component listener in record.messaged)
                {
                    if (listener != null)
                        listener.SendMessage(kClickMessage, gameObject, SendMessageOptions.DontRequireReceiver);
                }
            }
            SceneUtility.SetActiveAll(record.switchOn, true);
            if (record.spawn != null)
            {
                foreach (GameObject prefab in record.spawn)
                {
                    if (prefab != null)
                        Instantiate(prefab, transform.position, Quaternion.identity);
                }
            }
            SceneUtility.SetActiveAll(record.switchOff, false);
        }
    }
}
