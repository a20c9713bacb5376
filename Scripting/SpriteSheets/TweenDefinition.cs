// A tween described as data: the target, its timing, the properties with their end values and
// what happens on completion. Start hands it to the tweening library. Only the library's own
// plugin types are created: a definition naming any other type is refused and makes nothing.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTweening;

namespace OrvelSpriteSheets
{
    [Serializable]
    public class TweenDefinition
    {
        const string kForeignPlugin = "Tween definition: refused, the plugin type is not one of the tweening library's: ";
        const string kBadValue = "Tween definition: refused, a plugin cannot tween the value of ";

        public const int kCompletionNone = 0;
        /// Completion plays every tween of the library.
        public const int kCompletionPlayAll = 1;
        /// Completion plays the tweens of nextId.
        public const int kCompletionPlayNext = 2;
        /// Completion sends messageName to messageTarget.
        public const int kCompletionMessage = 3;

        public const int kParameterColour = 1;
        public const int kParameterFloat = 2;
        public const int kParameterText = 3;
        public const int kParameterQuaternion = 4;
        public const int kParameterRect = 5;
        public const int kParameterObject = 6;
        public const int kParameterVector2 = 7;
        public const int kParameterVector3 = 8;
        public const int kParameterVector4 = 9;

        static TweenCallback s_PlayAll;

        public string targetTypeName = string.Empty;
        public OrvelEngine.Object target;
        public OrvelEngine.Object owner;
        /// The owner's object name, the separator and the target's member path.
        public string path = string.Empty;
        /// The part of path after its last separator.
        public string shortName = string.Empty;
        public List<TweenProperty> properties = new List<TweenProperty>();
        public string id = string.Empty;
        /// The id of the tweens that completion kind 2 plays.
        public string nextId = string.Empty;
        public GameObject messageTarget;
        public string messageName = string.Empty;
        public string messageText = string.Empty;
        public OrvelEngine.Object messageObject;
        /// An authoring flag the player does not read.
        public bool authoringFlag = true;
        public bool enabled = true;
        public float duration = 1f;
        /// Tween from the values instead of to them.
        public bool from;
        /// The tween runs as soon as it starts; otherwise it waits at its start until played.
        public bool autoPlay = true;
        public bool autoKill;
        public UpdateType updateType = UpdateType.Update;
        public float delay;
        public LoopType loopType = LoopType.Restart;
        public int loops = 1;
        public float timeScale = 1f;
        public EaseType ease = EaseType.Linear;
        public int completion;
        public int parameterKind;
        public Color colourParam = new Color(0f, 0f, 0f, 1f);
        public float floatParam;
        public Quaternion quaternionParam;
        public Rect rectParam;
        public Vector2 vector2Param;
        public Vector3 vector3Param;
        public Vector4 vector4Param;

        /// The started tween, or null when the definition is off, has no tweenable property or was
        /// refused.
        public Tweener Start(float extraDelay, float timeScaleFactor)
        {
            if (properties == null || properties.Count == 0 || !enabled)
                return null;
            var settings = new TweenParams()
                               .Delay(delay + extraDelay)
                               .Id(id)
                               .Loops(loops, loopType)
                               .UpdateType(updateType)
                               .Ease(ease)
                               .TimeScale(timeScale * timeScaleFactor)
                               .AutoKill(autoKill)
                               .AutoPlay(autoPlay);
            SetCompletion(settings);
            foreach (TweenProperty property in properties)
            {
                if (property == null || !property.enabled)
                    continue;
                TweenPlugin plugin = MakePlugin(property);
                if (plugin == null)
                    return null;
                settings.Prop(property.propertyName, plugin);
            }
            if (settings.propertyCount == 0)
                return null;
            return from ? Tweens.From(target, duration, settings) : Tweens.To(target, duration, settings);
        }

        static TweenPlugin MakePlugin(TweenProperty property)
        {
            Type pluginType = TweenPluginCatalog.FindPluginType(property.pluginTypeName);
            if (pluginType == null)
            {
                Debug.LogError(kForeignPlugin + property.pluginTypeName);
                return null;
            }
            try
            {
                return TweenPluginCatalog.Create(pluginType, property.GetValue(), property.relative);
            }
            catch (ArgumentException)
            {
                Debug.LogError(kBadValue + property.propertyName);
                return null;
            }
        }

        void SetCompletion(TweenParams settings)
        {
            switch (completion)
            {
                case kCompletionPlayAll:
                    if (s_PlayAll == null)
                        s_PlayAll = () => Tweens.Play();
                    settings.OnComplete(s_PlayAll);
                    break;
                case kCompletionPlayNext:
                    settings.OnComplete(() => Tweens.Play(nextId));
                    break;
                case kCompletionMessage:
                    if (messageTarget != null && !string.IsNullOrEmpty(messageName))
                        settings.OnComplete(messageTarget, messageName, MessageArgument(), SendMessageOptions.RequireReceiver);
                    break;
            }
        }

        object MessageArgument()
        {
            switch (parameterKind)
            {
                case kParameterColour:
                    return colourParam;
                case kParameterFloat:
                    return floatParam;
                case kParameterText:
                    return messageText;
                case kParameterQuaternion:
                    return quaternionParam;
                case kParameterRect:
                    return rectParam;
                case kParameterObject:
                    return messageObject;
                case kParameterVector2:
                    return vector2Param;
                case kParameterVector3:
                    return vector3Param;
                case kParameterVector4:
                    return vector4Param;
                default:
                    return null;
            }
        }

        /// Whether at least one property is enabled.
        public bool HasEnabledProperty()
        {
            if (properties == null)
                return false;
            foreach (TweenProperty property in properties)
            {
                if (property != null && property.enabled)
                    return true;
            }
            return false;
        }

        /// Every field, with copies of the properties.
        public TweenDefinition Copy()
        {
            var copy = (TweenDefinition)MemberwiseClone();
            copy.properties = new List<TweenProperty>();
            if (properties != null)
            {
                foreach (TweenProperty property in properties)
                    copy.properties.Add(property != null ? property.Copy() : null);
            }
            return copy;
        }
    }
}
