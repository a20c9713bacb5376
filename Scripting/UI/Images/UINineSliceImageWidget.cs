// An image widget that always draws nine-sliced; its kind setter still stores the field.
public class UINineSliceImageWidget : UIImageWidget
{
    public override UIImageKind imageKind
    {
        get { return UIImageKind.NineSliced; }
        set { base.imageKind = value; }
    }
}
