// Tweens the orthographic size of the object's camera, unclamped.
using OrvelEngine;

public class UIOrthoSizeTween : UICameraValueTween
{
    protected override float ReadFrom(Camera camera)
    {
        return camera.orthographicSize;
    }

    protected override void WriteTo(Camera camera, float value)
    {
        camera.orthographicSize = value;
    }

    public static UIOrthoSizeTween BeginOn(GameObject go, float duration, float target)
    {
        return BeginTowards<UIOrthoSizeTween>(go, duration, target);
    }
}
