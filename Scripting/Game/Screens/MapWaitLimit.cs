// How long the loading screen waits for the map level's root object to appear before it gives
// up: measured on the clock of real time since start-up, which runs on while game time is scaled.
public sealed class MapWaitLimit
{
    public const float LimitSeconds = 10f;

    float m_Start;

    public void Begin(float now)
    {
        m_Start = now;
    }

    public bool IsOver(float now)
    {
        return now - m_Start > LimitSeconds;
    }
}
