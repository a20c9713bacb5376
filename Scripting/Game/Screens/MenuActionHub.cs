// The action of a menu button: a click on the button's object runs the action its name picks
// from the table below, once; the button is switched off first so that a second tap in the
// same moment does nothing, and only the actions that stay on the same screen switch it on
// again (every screen switches its buttons on when it is shown). Main thread.
using System;
using System.Globalization;
using OrvelEngine;

public class MenuActionHub : MonoBehaviour
{
    public const string ActionModeGroups = "OpenModeGroups";
    public const string ActionSettings = "OpenSettings";
    public const string ActionLinkA = "OpenLinkA";
    public const string ActionQuit = "AskQuit";
    public const string ActionSettingsBack = "SettingsBack";
    public const string ActionAchievements = "OpenAchievements";
    public const string ActionLeaderboards = "OpenLeaderboards";
    public const string ActionInfo = "OpenInfo";
    public const string ActionResetProgress = "AskResetProgress";
    public const string ActionInert = "Inert";
    public const string ActionToggleReminders = "ToggleReminders";
    public const string ActionInfoBack = "InfoBack";
    public const string ActionLinkB = "OpenLinkB";
    public const string ActionLinkC = "OpenLinkC";
    public const string ActionPrefixGroup = "group:";
    public const string ActionGroupsBack = "GroupsBack";
    public const string ActionPrefixMode = "mode:";
    public const string ActionModesBack = "ModesBack";
    public const string ActionPlayMode = "PlayMode";
    public const string ActionDetailsBack = "DetailsBack";
    public const string ActionPrefixLevel = "level:";
    public const string ActionToggleUnits = "ToggleUnits";
    public const string ActionLevelsBack = "LevelsBack";
    public const string ActionPause = "Pause";
    public const string ActionQuitRound = "QuitRound";
    public const string ActionConfirmSlider = "ConfirmSlider";
    public const string ActionPrefixAnswer = "answer:";
    public const string ActionResume = "Resume";
    public const string ActionRestart = "Restart";
    public const string ActionResultsToModes = "ResultsToModes";
    public const string ActionResultsNext = "ResultsNext";
    public const string ActionReplay = "Replay";
    public const string ActionShare = "Share";
    public const string ActionConfirm = "Confirm";
    public const string ActionCancel = "Cancel";

    /// The objects whose image shows a toggle's state, and the two images.
    public const string ReminderToggleImage = "ReminderToggleImage";
    public const string UnitsToggleImage = "UnitsToggleImage";
    public const string ImageOn = "ImageOn";
    public const string ImageOff = "ImageOff";

    public const int ForwardClickSound = 4;
    public const int BackClickSound = 5;

    /// The round's steps in which it can be paused (a question being built, answers open) and
    /// its judging step.
    public const int QuestionStep = 1;
    public const int AnsweringStep = 3;
    public const int JudgingStep = 4;

    /// The mode whose level selection has the units toggle.
    public const int DistanceMode = 8;

    /// The platforms on which the game offers no way to quit (this player reports 8).
    static readonly int[] PlatformsWithoutQuit = {8, 12, 3, 5, 15, 9, 10};

    public string actionName;

    /// The toolkit's click message.
    void OnUIClick()
    {
        OnClick();
    }

    /// Clicks the hub of the named object, then clears the event camera's selection.
    public static void SimulateClick(string buttonObjectName)
    {
        GameObject.Find(buttonObjectName).GetComponent<MenuActionHub>().OnClick();
        UICamera.SetSelected(null);
    }

    public static bool CanQuit()
    {
        return Array.IndexOf(PlatformsWithoutQuit, (int)Application.platform) < 0;
    }

    public void OnClick()
    {
        UIActionButton button = GetComponent<UIActionButton>();
        if (!button.IsInteractive())
            return;
        button.SetInteractive(false);
        Dispatch(button);
    }

    void Click(int sound)
    {
        SoundPlayer.Instance.PlaySound(sound, GetComponent<AudioSource>(), 1f, 1f);
    }

    static void ShowToggle(string imageObjectName, bool on)
    {
        ScreenController.Find(imageObjectName).GetComponent<UIImageWidget>().imageName = on ? ImageOn : ImageOff;
    }

    /// The number after a prefix: the action name with every occurrence of the prefix deleted,
    /// read as a decimal integer; a remainder that is no such number is logged and gives false.
    bool TryPrefixNumber(string prefix, out int number)
    {
        string rest = actionName.Replace(prefix, "");
        try
        {
            number = int.Parse(rest, NumberStyles.Integer, CultureInfo.InvariantCulture);
            return true;
        }
        catch (Exception error)
        {
            if (!(error is FormatException) && !(error is OverflowException))
                throw;
            Debug.LogError("The button action " + actionName + " does not end in a number: " + error.Message);
            number = 0;
            return false;
        }
    }

    void Dispatch(UIActionButton button)
    {
        string action = actionName ?? "";
        int number;
        switch (action)
        {
        case ActionModeGroups:
            Click(ForwardClickSound);
            AppBootstrap.SetScreen(ScreenIndex.ModeGroups);
            return;
        case ActionSettings:
            Click(ForwardClickSound);
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            return;
        case ActionLinkA:
            Click(ForwardClickSound);
            PlatformCommunicator.OpenUrl(ProductSettings.Current.LinkUrlA);
            button.SetInteractive(true);
            return;
        case ActionQuit:
            if (!CanQuit())
                return;
            Click(BackClickSound);
            AppBootstrap.SetScreen(ScreenIndex.Popup);
            ConfirmPopup.SetMode(ConfirmPopup.QuitMode);
            return;
        case ActionSettingsBack:
            Click(BackClickSound);
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            return;
        case ActionAchievements:
            Click(ForwardClickSound);
            PlatformCommunicator.ShowAchievements();
            button.SetInteractive(true);
            return;
        case ActionLeaderboards:
            Click(ForwardClickSound);
            PlatformCommunicator.ShowLeaderboard(null);
            button.SetInteractive(true);
            return;
        case ActionInfo:
            Click(ForwardClickSound);
            AppBootstrap.SetScreen(ScreenIndex.Info);
            return;
        case ActionResetProgress:
            Click(ForwardClickSound);
            AppBootstrap.SetScreen(ScreenIndex.Popup);
            ConfirmPopup.SetMode(ConfirmPopup.ResetMode);
            return;
        case ActionInert:
            Click(ForwardClickSound);
            button.SetInteractive(true);
            return;
        case ActionToggleReminders:
        {
            bool enabled = !ProgressStore.RemindersEnabled;
            ShowToggle(ReminderToggleImage, enabled);
            ProgressStore.SetRemindersEnabled(enabled);
            button.SetInteractive(true);
            return;
        }
        case ActionInfoBack:
            Click(BackClickSound);
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            return;
        case ActionLinkB:
            Click(ForwardClickSound);
            PlatformCommunicator.OpenUrl(ProductSettings.Current.LinkUrlB);
            button.SetInteractive(true);
            return;
        case ActionLinkC:
            Click(ForwardClickSound);
            PlatformCommunicator.OpenUrl(ProductSettings.Current.LinkUrlC);
            button.SetInteractive(true);
            return;
        }

        if (action.Contains(ActionPrefixGroup))
        {
            if (!TryPrefixNumber(ActionPrefixGroup, out number))
                return;
            Click(ForwardClickSound);
            GameData.CurrentGroup = number;
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            return;
        }
        if (action == ActionGroupsBack)
        {
            Click(BackClickSound);
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            return;
        }
        if (action.Contains(ActionPrefixMode))
        {
            if (!TryPrefixNumber(ActionPrefixMode, out number))
                return;
            Click(ForwardClickSound);
            GameData.CurrentMode = GameData.CurrentGroup * GameData.ModesPerGroup + number;
            int target = ScreenIndex.ModeDetails;
            if (GameData.CurrentMode == GameData.DailyMode && ProgressStore.IsDailyPlayedToday())
                target = ScreenIndex.Loading;
            AppBootstrap.SetScreen(target);
            return;
        }
        switch (action)
        {
        case ActionModesBack:
            Click(BackClickSound);
            AppBootstrap.SetScreen(ScreenIndex.ModeGroups);
            return;
        case ActionPlayMode:
            Click(ForwardClickSound);
            if (GameData.CurrentMode == GameData.DailyMode)
            {
                MenuLinks.PlayDetailsExit();
                AppBootstrap.SetScreen(ScreenIndex.Loading);
            }
            else
            {
                AppBootstrap.SetScreen(ScreenIndex.LevelSelect);
            }
            return;
        case ActionDetailsBack:
            Click(BackClickSound);
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            return;
        }
        if (action.Contains(ActionPrefixLevel))
        {
            if (!TryPrefixNumber(ActionPrefixLevel, out number))
                return;
            Click(ForwardClickSound);
            GameData.CurrentLevel = number;
            MenuLinks.PlayLevelSelectExit();
            AppBootstrap.SetScreen(ScreenIndex.Loading);
            return;
        }
        switch (action)
        {
        case ActionToggleUnits:
            Click(ForwardClickSound);
            if (GameData.CurrentMode == DistanceMode)
            {
                bool metric = !ProgressStore.UseMetricUnits;
                ShowToggle(UnitsToggleImage, metric);
                ProgressStore.SetUseMetricUnits(metric);
            }
            button.SetInteractive(true);
            return;
        case ActionLevelsBack:
            Click(BackClickSound);
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            return;
        case ActionPause:
        {
            int step = MenuLinks.RoundStep();
            if (step == QuestionStep || step == AnsweringStep)
            {
                Click(ForwardClickSound);
                MenuLinks.SetRoundPaused(true);
                AppBootstrap.SetScreen(ScreenIndex.Pause);
            }
            else
            {
                button.SetInteractive(true);
            }
            return;
        }
        case ActionQuitRound:
            Click(ForwardClickSound);
            MenuLinks.SetRoundPaused(true);
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            MainMenuScreen.SetMenuBackdropVisible(true);
            return;
        case ActionConfirmSlider:
            Click(ForwardClickSound);
            MenuLinks.JudgeAnswer();
            return;
        }
        if (action.Contains(ActionPrefixAnswer))
        {
            if (!TryPrefixNumber(ActionPrefixAnswer, out number))
                return;
            Click(ForwardClickSound);
            UIScaleTween pulse = GetComponent<UIScaleTween>();
            if (pulse)
            {
                pulse.Rewind();
                pulse.Play(true);
            }
            MenuLinks.SetSelectedAnswer(number);
            MenuLinks.JudgeAnswer();
            return;
        }
        switch (action)
        {
        case ActionResume:
            Click(ForwardClickSound);
            AppBootstrap.SetScreen(ScreenIndex.Round);
            MenuLinks.SetRoundPaused(false);
            return;
        case ActionRestart:
        case ActionReplay:
            Click(ForwardClickSound);
            MenuLinks.SetRoundPaused(false);
            AppBootstrap.SetScreen(ScreenIndex.Loading);
            return;
        case ActionResultsToModes:
            Click(ForwardClickSound);
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            MainMenuScreen.SetMenuBackdropVisible(true);
            return;
        case ActionResultsNext:
            Click(ForwardClickSound);
            AppBootstrap.SetScreen(GameData.CurrentMode == GameData.DailyMode ? ScreenIndex.ModeSelect : ScreenIndex.LevelSelect);
            return;
        case ActionShare:
            Click(ForwardClickSound);
            MenuLinks.ShareResult();
            button.SetInteractive(true);
            return;
        case ActionConfirm:
            Click(ForwardClickSound);
            ConfirmPopup.Confirm();
            return;
        case ActionCancel:
            Click(ForwardClickSound);
            ConfirmPopup.Cancel();
            return;
        }
        // An unknown action: the button stays off until its screen is shown again.
    }
}
