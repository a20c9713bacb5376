// Tweens the field of view of the object's camera, unclamped.
using OrvelEngine;

public class UIFieldOfViewTween : UICameraValueTween
{
    protected override float ReadFrom(Camera camera)
    {
        return camera.fieldOfView;
    }

    protected override void WriteTo(Camera camera, float value)
    {
        camera.fieldOfView = value;
    }

    public static UIFieldOfViewTween BeginOn(GameObject go, float duration, float target)
    {
        return BeginTowards<UIFieldOfViewTween>(go, duration, target);
    }
}
