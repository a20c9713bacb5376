public enum UISliderAxis
{
    AlongX = 0,
    AlongY = 1,
}
