// The on-screen keyboard's delegate, its C interface and the managed keyboard's native side.
#include "Classes/UI/Keyboard.h"

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/DeviceInfo.h"
#include "Classes/Orvel/ShellState.h"
#include "Classes/ShellAssert.h"
#include "Classes/UI/OrvelView.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Core/Log/LogAssert.h"

#include <algorithm>

namespace {
// The one keyboard of the process, created by Initialize or on demand by Instance and deleted by
// Destroy. All OnScreenKeyboard objects share it, so its text and state belong to whichever was
// shown last.
KeyboardDelegate* s_Keyboard = nullptr;

UIView* MainView()
{
    AppControllerInterface* controller = GetAppControllerInterface();
    if (controller == nullptr)
        return nullptr;
    return controller->engineView();
}

/// Window coordinates into the main view's (frames only: the stand-in's views do not turn).
CGRect ConvertFromWindow(const CGRect& rect, const UIView* view)
{
    // Walks up from the view to its topmost ancestor, subtracting each frame origin and adding
    // back each bounds origin (the scroll offset). For a view at y = 20 in its window, a keyboard
    // at y = 264 becomes 244. The size is unchanged, and a null view returns the rectangle as it
    // came.
    CGRect result = rect;
    for (const UIView* v = view; v != nullptr; v = v->superview()) {
        result.origin.x -= v->frame().origin.x - v->bounds().origin.x;
        result.origin.y -= v->frame().origin.y - v->bounds().origin.y;
    }
    return result;
}

CGRect EndFrame(const NSNotification& notification)
{
    NSUserInfo::const_iterator found = notification.userInfo.find(UIKeyboardFrameEndUserInfoKey);
    CGRect frame = CGRectFromString(found != notification.userInfo.end() ? found->second : std::string());
    return ConvertFromWindow(frame, MainView());
}

float MainViewHeight()
{
    UIView* view = MainView();
    // With no main view the height is 0, so keyboardDidChangeFrame treats any keyboard whose top
    // is at 0 or lower as off screen.
    return view != nullptr ? view->bounds().size.height : 0.0f;
}

int StatusBarHeight()
{
    UIApplication* application = UIApplication::sharedApplication();
    if (application == nullptr || application->isStatusBarHidden())
        return 0;
    return 20;
}

CGRect UnionRect(const CGRect& a, const CGRect& b)
{
    // Just the first rectangle is tested for being empty, and it counts as empty when neither side
    // is positive. Without this an unset area at the origin would stretch the union to the top
    // left corner.
    if (a.size.width <= 0 && a.size.height <= 0)
        return b;
    float left = std::min(a.origin.x, b.origin.x);
    float top = std::min(a.origin.y, b.origin.y);
    float right = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    float bottom = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return CGRectMake(left, top, right - left, bottom - top);
}

void RemoveFromSuperview(UIView* view)
{
    if (view->superview() != nullptr)
        view->removeFromSuperview();
}
}

KeyboardDelegate::KeyboardDelegate()
{
    // Holds during creation because Initialize and Instance assign s_Keyboard after the
    // constructor returns.
    SHELL_ASSERT(s_Keyboard == nullptr, "You can have only one instance of KeyboardDelegate", "-[KeyboardDelegate init]",
                 "Keyboard.cpp");
    // These frames are starting values. positionInput later replaces the frames of the text view
    // and the toolbar, and the width of the text field.
    textView = new UITextView(CGRectMake(0, 480, 480, 30));
    textView->setFontSize(18);
    textView->setHidden(true);

    textField = new UITextField(CGRectMake(0, 0, 120, 30));
    textField->setDelegate(this);
    textField->setBorderStyle(UITextBorderStyleRoundedRect);
    textField->setFontSize(20);
    textField->setClearButtonMode(UITextFieldViewModeWhileEditing);

    toolbar = new UIToolbar(CGRectMake(0, 160, 320, 64));
    toolbar->setHidden(true);
    fieldItem = new UIBarButtonItem(textField);
    doneItem = new UIBarButtonItem(UIBarButtonSystemItemDone, [this]() { textInputDone(); });
    cancelItem = new UIBarButtonItem(UIBarButtonSystemItemCancel, [this]() { textInputCancel(); });
    // Two sets of items: the single-line field sits inside the toolbar as an item, while the
    // multiline text view is a separate view above it. show() picks the set.
    viewToolbarItems = {doneItem, cancelItem};
    fieldToolbarItems = {fieldItem, doneItem, cancelItem};

    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // The observers and the button actions capture this; the destructor removes the observers
    // first, before any view they touch is deleted.
    center.addObserver(this, [this](const NSNotification& n) { keyboardDidShow(&n); }, UIKeyboardDidShowNotification, nullptr);
    center.addObserver(this, [this](const NSNotification& n) { keyboardWillHide(&n); }, UIKeyboardWillHideNotification,
                       nullptr);
    center.addObserver(this, [this](const NSNotification& n) { keyboardDidChangeFrame(&n); },
                       UIKeyboardDidChangeFrameNotification, nullptr);
}

KeyboardDelegate::~KeyboardDelegate()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // inputView is an alias of textView or textField and owns nothing, so it is cleared and not
    // deleted.
    inputView = nullptr;
    for (UIView* view : std::initializer_list<UIView*>{textView, textField, toolbar}) {
        RemoveFromSuperview(view);
        delete view;
    }
    delete fieldItem;
    delete doneItem;
    delete cancelItem;
}

// For explicit creation at start-up, before anything has asked for the keyboard: unlike Instance,
// it asserts when one already exists.
void KeyboardDelegate::Initialize()
{
    SHELL_ASSERT(s_Keyboard == nullptr, "[KeyboardDelegate Initialize] called after creating keyboard",
                 "+[KeyboardDelegate Initialize]", "Keyboard.cpp");
    if (s_Keyboard == nullptr)
        s_Keyboard = new KeyboardDelegate();
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    if (s_Keyboard == nullptr)
        s_Keyboard = new KeyboardDelegate();
    return s_Keyboard;
}

KeyboardDelegate* KeyboardDelegate::ExistingInstance()
{
    return s_Keyboard;
}

void KeyboardDelegate::Destroy()
{
    // The pointer is cleared before the delete, so a showUI request still queued on the run loop,
    // or anything run during destruction, finds null and does nothing.
    KeyboardDelegate* keyboard = s_Keyboard;
    s_Keyboard = nullptr;
    delete keyboard;
}

// Takes the input controls off screen while the view turns. The multiline text view needs its own
// call because it is not inside the toolbar; the single-line field disappears with the toolbar.
void KeyboardDelegate::StartReorientation()
{
    if (s_Keyboard == nullptr || !s_Keyboard->_active)
        return;
    if (s_Keyboard->multiline && s_Keyboard->inputView != nullptr)
        s_Keyboard->inputView->setHidden(true);
    s_Keyboard->toolbar->setHidden(true);
}

void KeyboardDelegate::FinishReorientation()
{
    if (s_Keyboard == nullptr || !s_Keyboard->_active)
        return;
    if (s_Keyboard->multiline && s_Keyboard->inputView != nullptr)
        s_Keyboard->inputView->setHidden(false);
    s_Keyboard->toolbar->setHidden(false);
    if (s_Keyboard->inputView != nullptr) {
        // Giving up and retaking first responder status brings the keyboard up again for the new
        // orientation, and the notifications that follow lead to positionInput, which lays out the
        // controls for the new width.
        s_Keyboard->inputView->resignFirstResponder();
        s_Keyboard->inputView->becomeFirstResponder();
    }
}

void KeyboardDelegate::show(KeyboardShowParam param)
{
    // Must run before multiline and inputView are overwritten, since hide() uses the old values to
    // dismiss the old control and take the old text view out of its parent.
    if (_active)
        hide();
    // Kept for the whole session: getText returns it after a cancel.
    initialText = param.text != nullptr ? param.text : "";
    multiline = param.multiline != 0;
    if (!multiline)
        textField->setPlaceholder(param.placeholder != nullptr ? param.placeholder : "");

    UITextInputView* input = multiline ? static_cast<UITextInputView*>(textView) : textField;
    input->setText(initialText);
    input->setKeyboardType(param.keyboardType);
    input->setAutocorrectionType(param.autocorrectionType);
    input->setSecureTextEntry(param.secure != 0);
    input->setKeyboardAppearance(param.keyboardAppearance);
    inputView = input;
    keyboardType = param.keyboardType;

    toolbar->setItems(multiline ? viewToolbarItems : fieldToolbarItems);
    // Reads multiline and keyboardType, so both have to be set by now. The toolbar then stays
    // hidden until positionInput knows where the keyboard is.
    shouldHideInput(gShellState.keyboardHideInput);
    toolbar->setHidden(true);
    _done = false;
    _canceled = false;
    // Set before the keyboard is really up, so that a second show() in the same turn goes through
    // hide() first.
    _active = true;

    // The views are attached on a later run loop turn. The closure carries the request number and
    // looks s_Keyboard up again, so it holds no pointer to a keyboard that may be destroyed
    // meanwhile. Two shows in one turn queue n and n + 1; showRequest is then n + 1, so just the
    // second one opens the keyboard.
    unsigned request = ++showRequest;
    NSRunLoop::mainRunLoop()->PerformAfterDelay([request]() {
        if (s_Keyboard != nullptr)
            s_Keyboard->showUI(request);
    }, 0.0);
}

void KeyboardDelegate::showUI(unsigned request)
{
    // A keyboard hidden or shown anew before this turn came keeps its later state.
    if (request != showRequest || _done || inputView == nullptr)
        return;
    UIView* mainView = MainView();
    if (mainView != nullptr) {
        // The toolbar is attached first because the single-line field lives in it and has to be in
        // the view tree before it can become first responder.
        mainView->addSubview(toolbar);
        if (multiline)
            mainView->addSubview(inputView);
    }
    inputView->becomeFirstResponder();
}

// Ends the session for Done, Cancel, the return key, scripts and a new show(). State is reset
// directly, without waiting for the notification; if resigning also posts one, keyboardWillHide
// merely repeats the same resets. The controls keep their text, so getText still works afterwards.
void KeyboardDelegate::hide()
{
    keyboardWillHide(nullptr);
    if (inputView != nullptr) {
        inputView->resignFirstResponder();
        if (multiline)
            RemoveFromSuperview(inputView);
    }
    RemoveFromSuperview(toolbar);
    // Set here and not in keyboardWillHide, so a keyboard dismissed by the system alone becomes
    // inactive without being reported as done. It also stops a showUI still waiting in the queue.
    _done = true;
}

bool KeyboardDelegate::textFieldShouldReturn(UITextField* field)
{
    hide();
    return true;
}

void KeyboardDelegate::textInputDone()
{
    hide();
}

void KeyboardDelegate::textInputCancel()
{
    // Set on top of the _done that hide() sets, so a cancelled keyboard reports both done and
    // canceled.
    _canceled = true;
    hide();
}

void KeyboardDelegate::keyboardDidShow(const NSNotification* notification)
{
    if (notification == nullptr || notification->userInfo.empty() || inputView == nullptr)
        return;
    CGRect keyboard = EndFrame(*notification);
    positionInput(keyboard, keyboard.origin.x, keyboard.origin.y);
    _active = true;
}

// The argument is not read, which is why hide() may pass null. Zeroing the area makes queryArea
// report an empty rectangle once the toolbar is hidden.
void KeyboardDelegate::keyboardWillHide(const NSNotification* notification)
{
    _area = CGRectMake(0, 0, 0, 0);
    if (inputView != nullptr) {
        toolbar->setHidden(true);
        textView->setHidden(true);
    }
    _active = false;
}

void KeyboardDelegate::keyboardDidChangeFrame(const NSNotification* notification)
{
    _active = true;
    CGRect keyboard = EndFrame(*notification);
    // A keyboard whose top is at or below the view's bottom edge is off screen. In a view 480
    // high, y = 480 hides the controls and y = 264 positions them.
    if (keyboard.origin.y >= MainViewHeight()) {
        _active = false;
        toolbar->setHidden(true);
        textView->setHidden(true);
        return;
    }
    positionInput(keyboard, keyboard.origin.x, keyboard.origin.y);
}

// Stacks the controls upwards from the keyboard's top y. Multiline with y = 264 and a DPI above
// 300: toolbar at 264 - 48 = 216, text view at 216 - 75 = 141. Single line with a 20 point status
// bar: toolbar at 264 - 48 - 20 = 196, and for a width of 320 the field is 320 - 54 - 100 = 166
// wide.
void KeyboardDelegate::positionInput(const CGRect& keyboard, float x, float y)
{
    const float width = keyboard.size.width;
    if (multiline) {
        toolbar->setFrame(CGRectMake(0, y - 48, width, 48));
        float height = GetDeviceDPI() <= 300.0f ? 100.0f : 75.0f;
        textView->setFrame(CGRectMake(0, y - 48 - height, width, height));
        textView->setHidden(false);
    } else {
        float statusBar = static_cast<float>(StatusBarHeight());
        toolbar->setFrame(CGRectMake(0, y - 48 - statusBar, width, 48));
        CGRect field = textField->frame();
        textField->setFrame(CGRectMake(field.origin.x, field.origin.y, width - 54 - 100, field.size.height));
    }
    // The keyboard alone; queryArea adds the toolbar when asked, since its visibility can change
    // separately.
    _area = CGRectMake(x, y, width, keyboard.size.height);
    // Comes last because it decides whether the toolbar just placed is shown at all.
    updateInputHidden();
}

// The field can be hidden for single-line input of types 0 to 3 and 7. Types 4, 5 and 6 and
// multiline input keep their controls whatever the script asks.
void KeyboardDelegate::shouldHideInput(bool hide)
{
    bool typeWithoutField = keyboardType == 0 || keyboardType == 1 || keyboardType == 2 || keyboardType == 3 ||
                            keyboardType == 7;
    _inputHidden = !multiline && hide && typeWithoutField;
}

void KeyboardDelegate::updateInputHidden()
{
    // A change of the setting while the keyboard is open takes effect at the next positioning, and
    // the flag is consumed here.
    if (gShellState.keyboardHideInputChanged) {
        shouldHideInput(gShellState.keyboardHideInput);
        gShellState.keyboardHideInputChanged = false;
    }
    // With the toolbar hidden its Done button is gone too, so the keyboard's return key takes that
    // role and ends the input through textFieldShouldReturn.
    textField->setReturnKeyType(_inputHidden ? UIReturnKeyDone : UIReturnKeyDefault);
    toolbar->setHidden(_inputHidden);
}

CGRect KeyboardDelegate::queryArea() const
{
    // Example: a keyboard at (0, 264) of 320 x 216 with a toolbar at (0, 216) of 320 x 48 gives
    // (0, 216), 320 x 264.
    return toolbar->isHidden() ? _area : UnionRect(_area, toolbar->frame());
}

std::string KeyboardDelegate::getText() const
{
    // The control itself is not reverted. Until the next show() clears _canceled, text set through
    // setText does not appear here either.
    if (_canceled)
        return initialText;
    return multiline ? textView->text() : textField->text();
}

void KeyboardDelegate::setText(const std::string& text)
{
    if (multiline)
        textView->setText(text);
    else
        textField->setText(text);
}

namespace {
int MapKeyboardType(int keyboardType)
{
    // Accepts 0 to 7; -1 or 8, for example, gives a warning and type 0.
    if (keyboardType >= 0 && keyboardType <= 7)
        return keyboardType;
    WarningString("TouchScreenKeyboard: unknown keyboard type, the default keyboard is used");
    return 0;
}
}

void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                  const char* placeholder)
{
    KeyboardShowParam param;
    param.text = text;
    param.placeholder = placeholder;
    param.keyboardType = MapKeyboardType(keyboardType);
    // Inverted on purpose of the platform's values: 0 is the default autocorrection and 1 switches
    // it off.
    param.autocorrectionType = autocorrection ? 0 : 1;
    param.keyboardAppearance = alert ? 1 : 0;
    param.multiline = multiline ? 1 : 0;
    param.secure = secure ? 1 : 0;
    KeyboardDelegate::Instance()->show(param);
}

// Does not create a keyboard just to hide it, and the two state queries below likewise answer
// false when there is none. Setting or getting the text does create one.
void KeyboardHide()
{
    if (KeyboardDelegate::ExistingInstance() != nullptr)
        KeyboardDelegate::ExistingInstance()->hide();
}

void KeyboardSetText(const char* text)
{
    KeyboardDelegate::Instance()->setText(text != nullptr ? text : "");
}

std::string KeyboardGetText()
{
    return KeyboardDelegate::Instance()->getText();
}

bool KeyboardIsDone()
{
    return KeyboardDelegate::ExistingInstance() != nullptr && KeyboardDelegate::ExistingInstance()->done();
}

bool KeyboardWasCanceled()
{
    return KeyboardDelegate::ExistingInstance() != nullptr && KeyboardDelegate::ExistingInstance()->canceled();
}

void HideOnScreenKeyboard()
{
    KeyboardHide();
}

// Constructing the object shows the keyboard at once. It stores the options for showing it again,
// while the text stays in the shared KeyboardDelegate.
OnScreenKeyboard::OnScreenKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                                   const std::string& text, const std::string& placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder), m_Autocorrection(autocorrection),
      m_Multiline(multiline), m_Secure(secure), m_Alert(alert)
{
    show(text);
}

void OnScreenKeyboard::show(const std::string& text)
{
    KeyboardShow(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, text.c_str(), m_Placeholder.c_str());
}

// Reactivating starts a new session with empty text and the stored options; the previous text is
// not restored.
void OnScreenKeyboard::setActive(bool active)
{
    if (active)
        show(std::string());
    else
        KeyboardHide();
}

// The caller owns the result and releases it with TouchScreenKeyboard_Destroy. Null strings become
// empty ones, because std::string cannot be built from a null pointer.
OnScreenKeyboard* TouchScreenKeyboard_InternalConstructorHelper(const TouchScreenKeyboardArguments& arguments,
                                                               const char* text, const char* placeholder)
{
    return new OnScreenKeyboard(arguments.keyboardType, arguments.autocorrection != 0, arguments.multiline != 0,
                                arguments.secure != 0, arguments.alert != 0, text != nullptr ? text : "",
                                placeholder != nullptr ? placeholder : "");
}

// The pointer is taken by reference and nulled, so a second call deletes null, which does nothing,
// and the functions below see null and fall back to their defaults.
void TouchScreenKeyboard_Destroy(OnScreenKeyboard*& keyboard)
{
    delete keyboard;
    keyboard = nullptr;
}

// The object serves as a null check; the text comes from the shared keyboard, so with two objects
// alive both return the text of the one shown last. The done and canceled queries below behave
// alike.
std::string TouchScreenKeyboard_GetText(const OnScreenKeyboard* keyboard)
{
    return keyboard != nullptr ? KeyboardGetText() : std::string();
}

void TouchScreenKeyboard_SetText(OnScreenKeyboard* keyboard, const char* text)
{
    if (keyboard != nullptr)
        KeyboardSetText(text);
}

void TouchScreenKeyboard_SetActive(OnScreenKeyboard* keyboard, bool active)
{
    if (keyboard != nullptr)
        keyboard->setActive(active);
}

bool TouchScreenKeyboard_GetDone(const OnScreenKeyboard* keyboard)
{
    return keyboard != nullptr && KeyboardIsDone();
}

bool TouchScreenKeyboard_GetCanceled(const OnScreenKeyboard* keyboard)
{
    return keyboard != nullptr && KeyboardWasCanceled();
}
