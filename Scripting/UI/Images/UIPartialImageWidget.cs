// An image widget that always draws a partial image (a bar or a sweep).
public class UIPartialImageWidget : UIImageWidget
{
    public override UIImageKind imageKind
    {
        get { return UIImageKind.Partial; }
        set { base.imageKind = value; }
    }
}
