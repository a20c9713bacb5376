// The screens' indices as AppBootstrap.SetScreen takes them (its slots hold their controllers).
public static class ScreenIndex
{
    public const int MainMenu = 0;
    public const int Settings = 1;
    public const int Info = 2;
    public const int ModeGroups = 3;
    public const int ModeSelect = 4;
    public const int ModeDetails = 5;
    public const int LevelSelect = 6;
    public const int Loading = 7;
    public const int Round = 8;
    public const int Pause = 9;
    public const int Results = 10;
    public const int Popup = 13;
}
