// An image widget that always tiles its entry's centre.
public class UIRepeatImageWidget : UINineSliceImageWidget
{
    public override UIImageKind imageKind
    {
        get { return UIImageKind.Repeated; }
        set { base.imageKind = value; }
    }
}
