// Screen 3: the three mode groups as buttons in the first three of five slots, each sliding and
// turning in, with the menu character talking and the decorations turning behind them.
using OrvelEngine;

public class ModeGroupScreen : ScreenController
{
    public const string GroupsRootName = "GroupsRoot";
    public const string GroupsTitleName = "GroupsTitle";
    public const string GroupsCaptionName = "GroupsCaption";
    public const string GroupSlotPrefix = "GroupSlot";
    public const string GroupLabelPrefix = "GroupLabel";
    public const string GroupsPanelName = "GroupsPanel";
    public const string GroupsSoundSourceName = "GroupsPanel";
    public const string GroupsDefaultName = "GroupSlot0";
    public const string GroupsTitleKey = "ScreenGroupsTitle";
    public const int SlotCount = 5;

    public static ModeGroupScreen Instance;
    static GameObject s_Root;

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return GroupsRootName; }
    }

    protected override string[] ButtonNames
    {
        get { return SlotNames(); }
    }

    protected override string DefaultButtonName
    {
        get { return GroupsDefaultName; }
    }

    protected override string BackActionName
    {
        get { return MenuActionHub.ActionGroupsBack; }
    }

    static string SlotName(int slot)
    {
        return GroupSlotPrefix + NumberedText.Decimal(slot);
    }

    static string[] SlotNames()
    {
        string[] names = new string[SlotCount];
        for (int slot = 0; slot < SlotCount; ++slot)
            names[slot] = SlotName(slot);
        return names;
    }

    void Awake()
    {
        Instance = this;
    }

    protected override Label[] Labels()
    {
        return new[] {
            new Label(GroupsTitleName, false, SelectionTitle.Of(LanguageHelper.Localize(GroupsTitleKey))),
            new Label(GroupsCaptionName, false, LanguageHelper.Localize(SelectionTitle.SharedCaptionKey))
        };
    }

    public override void Localize()
    {
        base.Localize();
        for (int slot = 0; slot < SlotCount; ++slot)
        {
            bool used = slot < GameData.GroupCount;
            Find(SlotName(slot)).SetActive(used);
            if (!used)
                continue;
            UITextWidget label = Find(GroupLabelPrefix + NumberedText.Decimal(slot)).GetComponent<UITextWidget>();
            if (LanguageHelper.CurrentFont != null)
                label.font = LanguageHelper.CurrentFont;
            label.text = LanguageHelper.Localize(GameData.GroupNameKeys[slot]);
        }
    }

    /// The slots that are shown (the hidden ones are not found by name).
    static GameObject[] ShownSlots()
    {
        GameObject[] slots = new GameObject[SlotCount];
        for (int slot = 0; slot < SlotCount; ++slot)
            slots[slot] = GameObject.Find(SlotName(slot));
        return slots;
    }

    public override void SetButtonsInteractive(bool interactive)
    {
        foreach (GameObject slot in ShownSlots())
            if (slot)
                slot.GetComponent<UIActionButton>().SetInteractive(interactive);
    }

    static void PlaySlotTweens(bool forward)
    {
        foreach (GameObject slot in ShownSlots())
        {
            if (!slot)
                continue;
            slot.GetComponent<UIPositionTween>().Play(forward);
            slot.GetComponent<UIRotationTween>().Play(forward);
        }
    }

    public override void PlayEntry()
    {
        PlaySound(EntrySound, GroupsSoundSourceName);
        Root.transform.localPosition = Vector3.zero;
        TweenOf<UIPositionTween>(GroupsPanelName).Play(true);
        TweenOf<UIPositionTween>(SharedBackButton.BackButtonName).Play(true);
        PlaySlotTweens(true);
    }

    public override void PlayExit()
    {
        PlaySound(ExitSound, GroupsSoundSourceName);
        TweenOf<UIPositionTween>(GroupsPanelName).Play(false);
        if (AppBootstrap.GetCurrentScreen() == ScreenIndex.MainMenu)
            TweenOf<UIPositionTween>(SharedBackButton.BackButtonName).Play(false);
        PlaySlotTweens(false);
    }

    protected override void Update()
    {
        base.Update();
        if (MainMenuScreen.Instance)
            MainMenuScreen.Instance.PlayVoiceCycle();
        MainMenuScreen.TurnDecorations();
    }
}
