// What a drag-scroll view does with content released outside its window.
public enum UIDragReleaseMode
{
    Plain = 0,
    Inertia = 1,
    InertiaSpringBack = 2,
}
