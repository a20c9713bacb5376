// The on-screen keyboard for scripts: one KeyboardDelegate per process owns a one-line text
// field, a multi-line text view and a toolbar, shows them above the system keyboard, follows
// the keyboard's notifications and records whether editing ended and whether it was
// cancelled. A small C interface wraps it for the engine, and an OnScreenKeyboard per
// managed TouchScreenKeyboard keeps the options so the keyboard can be shown again. The text
// being edited is never logged or stored. Main thread only.
#pragma once

#include "Platform/UIKit/KeyboardViews.h"

#include <cstdint>
#include <string>
#include <vector>

struct NSNotification;

struct KeyboardShowParam {
    /// May be null.
    const char* text = nullptr;
    const char* placeholder = nullptr;
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    uint8_t multiline = 0;
    uint8_t secure = 0;
};

class KeyboardDelegate : public UITextFieldDelegate {
public:
    /// Makes the instance; asserts when one exists and keeps that one.
    static void Initialize();
    /// The instance, made on first use.
    static KeyboardDelegate* Instance();
    /// Null when none was made.
    static KeyboardDelegate* ExistingInstance();
    /// Tests: deletes the instance.
    static void Destroy();
    static void StartReorientation();
    static void FinishReorientation();

    ~KeyboardDelegate() override;

    void show(KeyboardShowParam param);
    void hide();
    CGRect queryArea() const;
    std::string getText() const;
    void setText(const std::string& text);
    bool active() const { return _active; }
    bool done() const { return _done; }
    bool canceled() const { return _canceled; }

    bool textFieldShouldReturn(UITextField* field) override;
    void textInputDone();
    void textInputCancel();

    void keyboardDidShow(const NSNotification* notification);
    void keyboardWillHide(const NSNotification* notification);
    void keyboardDidChangeFrame(const NSNotification* notification);

    /// The text and input the keyboard was last shown with (null input before the first show).
    const std::string& GetShownText() const { return initialText; }
    bool IsMultiline() const { return multiline; }
    const UITextInputView* GetInputView() const { return inputView; }
    UITextView* GetTextView() const { return textView; }
    UITextField* GetTextField() const { return textField; }
    UIToolbar* GetToolbar() const { return toolbar; }
    bool IsInputHidden() const { return _inputHidden; }

private:
    KeyboardDelegate();
    void showUI(unsigned request);
    void positionInput(const CGRect& keyboard, float x, float y);
    void shouldHideInput(bool hide);
    void updateInputHidden();

    UITextView* textView = nullptr;
    UITextField* textField = nullptr;
    UITextInputView* inputView = nullptr;
    UIToolbar* toolbar = nullptr;
    CGRect _area = CGRectMake(0, 0, 0, 0);
    std::vector<UIBarButtonItem*> viewToolbarItems;
    std::vector<UIBarButtonItem*> fieldToolbarItems;
    std::string initialText;
    int keyboardType = 0;
    bool multiline = false;
    bool _inputHidden = false;
    bool _active = false;
    bool _done = false;
    bool _canceled = false;
    /// Counts show requests, so that a deferred showUI of an old request does nothing.
    unsigned showRequest = 0;
    UIBarButtonItem* fieldItem = nullptr;
    UIBarButtonItem* doneItem = nullptr;
    UIBarButtonItem* cancelItem = nullptr;
};

// The C interface.
void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                  const char* placeholder);
void KeyboardHide();
void KeyboardSetText(const char* text);
std::string KeyboardGetText();
bool KeyboardIsDone();
bool KeyboardWasCanceled();
/// Called before a level loads.
void HideOnScreenKeyboard();

/// The native side of one managed TouchScreenKeyboard.
class OnScreenKeyboard {
public:
    /// Shows the keyboard at once with the text.
    OnScreenKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                     const std::string& text, const std::string& placeholder);

    /// True shows the keyboard again with the stored options and an empty text.
    void setActive(bool active);

private:
    void show(const std::string& text);

    int32_t m_KeyboardType;
    std::string m_Placeholder;
    bool m_Autocorrection;
    bool m_Multiline;
    bool m_Secure;
    bool m_Alert;
};

/// "OrvelEngine.TouchScreenKeyboard_InternalConstructorHelperArguments".
struct TouchScreenKeyboardArguments {
    int32_t keyboardType;
    int32_t autocorrection;
    int32_t multiline;
    int32_t secure;
    int32_t alert;
};

// The internal calls' native side; a keyboard is the managed object's native-pointer field.
OnScreenKeyboard* TouchScreenKeyboard_InternalConstructorHelper(const TouchScreenKeyboardArguments& arguments,
                                                               const char* text, const char* placeholder);
/// Frees the native object and clears the field; the keyboard stays as it is.
void TouchScreenKeyboard_Destroy(OnScreenKeyboard*& keyboard);
std::string TouchScreenKeyboard_GetText(const OnScreenKeyboard* keyboard);
void TouchScreenKeyboard_SetText(OnScreenKeyboard* keyboard, const char* text);
void TouchScreenKeyboard_SetActive(OnScreenKeyboard* keyboard, bool active);
bool TouchScreenKeyboard_GetDone(const OnScreenKeyboard* keyboard);
bool TouchScreenKeyboard_GetCanceled(const OnScreenKeyboard* keyboard);
