// Which interface events a trigger setting plays on; shared by the event animation player and the
// event tween player.
public static class UITriggerFilter
{
    public static bool PlaysOnHover(UIPlayTrigger trigger, bool isOver)
    {
        return trigger == UIPlayTrigger.Hover || (trigger == UIPlayTrigger.HoverOver && isOver) ||
               (trigger == UIPlayTrigger.HoverOut && !isOver);
    }

    public static bool PlaysOnPress(UIPlayTrigger trigger, bool isDown)
    {
        return trigger == UIPlayTrigger.Press || (trigger == UIPlayTrigger.PressDown && isDown) ||
               (trigger == UIPlayTrigger.Release && !isDown);
    }

    public static bool PlaysOnSelect(UIPlayTrigger trigger, bool selected)
    {
        return trigger == UIPlayTrigger.Select || (trigger == UIPlayTrigger.Selected && selected) ||
               (trigger == UIPlayTrigger.Deselected && !selected);
    }

    public static bool PlaysOnToggle(UIPlayTrigger trigger, bool on)
    {
        return trigger == UIPlayTrigger.Toggle || (trigger == UIPlayTrigger.ToggledOn && on) ||
               (trigger == UIPlayTrigger.ToggledOff && !on);
    }
}
