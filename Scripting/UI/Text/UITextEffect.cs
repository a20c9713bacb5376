// What a text widget draws behind its text: nothing, one shadow copy or four outline copies.
public enum UITextEffect
{
    Plain = 0,
    Shadowed = 1,
    Outlined = 2,
}
