// Text input and the on-screen keyboard: a one-line text field, a multi-line text view, a
// toolbar with its items, and the system keyboard that comes up for the first responder and
// posts the platform's keyboard notifications. Text arrives from a test or an input script
// (TypeText, PressReturn, Tap); nothing typed is ever logged or stored. Main thread only.
#pragma once

#include "Platform/UIKit/UIView.h"

#include <functional>
#include <string>
#include <vector>

extern const char* const UIKeyboardDidShowNotification;
extern const char* const UIKeyboardWillHideNotification;
extern const char* const UIKeyboardDidChangeFrameNotification;
/// User-info key of the keyboard's final frame in window coordinates, as "{{x, y}, {w, h}}".
extern const char* const UIKeyboardFrameEndUserInfoKey;

std::string NSStringFromCGRect(const CGRect& rect);
/// The zero rectangle for text that is not a rectangle.
CGRect CGRectFromString(const std::string& text);

enum UIReturnKeyType { UIReturnKeyDefault = 0, UIReturnKeyDone = 9 };
enum UITextBorderStyle { UITextBorderStyleNone = 0, UITextBorderStyleRoundedRect = 3 };
enum UITextFieldViewMode { UITextFieldViewModeNever = 0, UITextFieldViewModeWhileEditing = 1 };

/// What the text field and the text view share: their text and the keyboard's settings.
class UITextInputView : public UIView {
public:
    explicit UITextInputView(const CGRect& frame) : UIView(frame) {}
    ~UITextInputView() override;

    const std::string& text() const { return m_Text; }
    void setText(const std::string& text) { m_Text = text; }
    int keyboardType() const { return m_KeyboardType; }
    void setKeyboardType(int type) { m_KeyboardType = type; }
    int autocorrectionType() const { return m_AutocorrectionType; }
    void setAutocorrectionType(int type) { m_AutocorrectionType = type; }
    bool isSecureTextEntry() const { return m_Secure; }
    void setSecureTextEntry(bool secure) { m_Secure = secure; }
    int keyboardAppearance() const { return m_KeyboardAppearance; }
    void setKeyboardAppearance(int appearance) { m_KeyboardAppearance = appearance; }
    int returnKeyType() const { return m_ReturnKeyType; }
    void setReturnKeyType(int type) { m_ReturnKeyType = type; }
    float fontSize() const { return m_FontSize; }
    void setFontSize(float size) { m_FontSize = size; }

    /// Brings the keyboard up for this input.
    bool becomeFirstResponder();
    /// Takes the keyboard down when this input has it.
    bool resignFirstResponder();
    bool isFirstResponder() const;

    /// The return key: a text view takes a line break, a text field asks its delegate.
    virtual void returnKeyPressed() = 0;

private:
    std::string m_Text;
    int m_KeyboardType = 0;
    int m_AutocorrectionType = 0;
    bool m_Secure = false;
    int m_KeyboardAppearance = 0;
    int m_ReturnKeyType = UIReturnKeyDefault;
    float m_FontSize = 17.0f;
};

class UITextField;

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() {}
    virtual bool textFieldShouldReturn(UITextField* field) { return true; }
};

class UITextField : public UITextInputView {
public:
    explicit UITextField(const CGRect& frame) : UITextInputView(frame) {}

    UITextFieldDelegate* delegate() const { return m_Delegate; }
    void setDelegate(UITextFieldDelegate* delegate) { m_Delegate = delegate; }
    const std::string& placeholder() const { return m_Placeholder; }
    void setPlaceholder(const std::string& placeholder) { m_Placeholder = placeholder; }
    int borderStyle() const { return m_BorderStyle; }
    void setBorderStyle(int style) { m_BorderStyle = style; }
    int clearButtonMode() const { return m_ClearButtonMode; }
    void setClearButtonMode(int mode) { m_ClearButtonMode = mode; }

    void returnKeyPressed() override;

private:
    UITextFieldDelegate* m_Delegate = nullptr;
    std::string m_Placeholder;
    int m_BorderStyle = UITextBorderStyleNone;
    int m_ClearButtonMode = UITextFieldViewModeNever;
};

class UITextView : public UITextInputView {
public:
    explicit UITextView(const CGRect& frame) : UITextInputView(frame) {}
    void returnKeyPressed() override;
};

enum UIBarButtonSystemItem { UIBarButtonSystemItemDone = 0, UIBarButtonSystemItemCancel = 1 };

/// A toolbar item: a system button with an action, or a view shown in the bar.
class UIBarButtonItem {
public:
    UIBarButtonItem(int systemItem, const std::function<void()>& action) : m_SystemItem(systemItem), m_Action(action) {}
    explicit UIBarButtonItem(UIView* customView) : m_CustomView(customView) {}

    /// -1 for a custom view.
    int systemItem() const { return m_SystemItem; }
    UIView* customView() const { return m_CustomView; }
    /// The user taps the item.
    void Tap() const;

private:
    int m_SystemItem = -1;
    std::function<void()> m_Action;
    UIView* m_CustomView = nullptr;
};

class UIToolbar : public UIView {
public:
    explicit UIToolbar(const CGRect& frame) : UIView(frame) {}
    /// Not owned.
    const std::vector<UIBarButtonItem*>& items() const { return m_Items; }
    void setItems(const std::vector<UIBarButtonItem*>& items) { m_Items = items; }
    /// The item of that system kind, or null.
    UIBarButtonItem* FindSystemItem(int systemItem) const;

private:
    std::vector<UIBarButtonItem*> m_Items;
};

/// The system keyboard.
namespace UIKeyboard {
/// The input the keyboard types into, or null while the keyboard is down.
UITextInputView* GetFirstResponder();
/// The keyboard's frame in window coordinates while it is up (the zero rectangle otherwise):
/// along the bottom of the screen in the status bar's orientation, 216 points high on a phone
/// in portrait, 162 in landscape, 264 and 352 on a tablet.
CGRect GetFrame();
/// Typing: the text is appended to the first responder's text. False without one.
bool TypeText(const std::string& text);
bool PressReturn();
/// The keyboard leaves the screen without the input resigning (as on a hardware-keyboard
/// attach): only a frame change below the screen is posted.
void MoveOffScreen();
}
