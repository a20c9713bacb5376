// Text inputs, the toolbar and the system keyboard of the stand-in.
#include "Platform/UIKit/KeyboardViews.h"

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIScreen.h"

#include <cstdio>

// Simulates one system keyboard with two shared variables: the input that has it and its current
// frame. Becoming or resigning first responder updates them and tells observers through
// notifications that carry the end frame as text, while typing and the return key go straight to
// the current input.
const char* const UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
const char* const UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

namespace {
// Not owned; the input's destructor clears it so that it never dangles.
UITextInputView* s_FirstResponder = nullptr;
CGRect s_Frame = CGRectMake(0, 0, 0, 0);

CGSize ScreenSizeForStatusBar()
{
    UIScreen* screen = UIScreen::mainScreen();
    CGSize size = screen != nullptr ? screen->bounds().size : CGSizeMake(320, 480);
    UIApplication* application = UIApplication::sharedApplication();
    int orientation = application != nullptr ? application->statusBarOrientation() : 1;
    bool landscape = orientation == 3 || orientation == 4;
    // Swaps the sides when the screen's shape disagrees with the status bar: 320 x 480 in
    // orientation 3 becomes 480 x 320.
    if (landscape != (size.width > size.height))
        return CGSizeMake(size.height, size.width);
    return size;
}

CGRect KeyboardFrameOnScreen()
{
    CGSize screen = ScreenSizeForStatusBar();
    // Tests the shorter side, so turning a device does not change its class.
    bool tablet = (screen.width < screen.height ? screen.width : screen.height) >= 768;
    bool landscape = screen.width > screen.height;
    float height = tablet ? (landscape ? 352.0f : 264.0f) : (landscape ? 162.0f : 216.0f);
    // On a 320 x 480 phone this gives (0, 264, 320, 216).
    return CGRectMake(0, screen.height - height, screen.width, height);
}

void PostFrame(const char* name, const CGRect& frame)
{
    NSUserInfo info;
    info[UIKeyboardFrameEndUserInfoKey] = NSStringFromCGRect(frame);
    NSNotificationCenter::defaultCenter().postNotification(name, nullptr, info);
}

void KeyboardDown()
{
    CGRect up = KeyboardFrameOnScreen();
    CGRect below = CGRectMake(up.origin.x, up.origin.y + up.size.height, up.size.width, up.size.height);
    // Posted while GetFrame still returns the raised frame; it turns to zero before the second
    // notification. Both carry the frame just below the screen, as the zero rectangle has no
    // position.
    PostFrame(UIKeyboardWillHideNotification, below);
    s_Frame = CGRectMake(0, 0, 0, 0);
    PostFrame(UIKeyboardDidChangeFrameNotification, below);
}
}

std::string NSStringFromCGRect(const CGRect& rect)
{
    char text[128];
    std::snprintf(text, sizeof(text), "{{%g, %g}, {%g, %g}}", rect.origin.x, rect.origin.y, rect.size.width,
                  rect.size.height);
    return text;
}

CGRect CGRectFromString(const std::string& text)
{
    float x = 0, y = 0, width = 0, height = 0;
    // Needs all four numbers: "{{1, 2}, {3}}" converts three and yields the zero rectangle.
    if (std::sscanf(text.c_str(), " {{%f , %f} , {%f , %f}}", &x, &y, &width, &height) != 4)
        return CGRectMake(0, 0, 0, 0);
    return CGRectMake(x, y, width, height);
}

UITextInputView::~UITextInputView()
{
    if (s_FirstResponder == this)
        s_FirstResponder = nullptr;
}

bool UITextInputView::becomeFirstResponder()
{
    if (s_FirstResponder == this)
        return true;
    // State is set before posting, so observers already see the new input and frame. Moving from
    // another input posts no hide notification.
    s_FirstResponder = this;
    s_Frame = KeyboardFrameOnScreen();
    PostFrame(UIKeyboardDidChangeFrameNotification, s_Frame);
    PostFrame(UIKeyboardDidShowNotification, s_Frame);
    return true;
}

bool UITextInputView::resignFirstResponder()
{
    if (s_FirstResponder != this)
        return false;
    // Cleared first, so that observers of the hide find no first responder.
    s_FirstResponder = nullptr;
    KeyboardDown();
    return true;
}

bool UITextInputView::isFirstResponder() const
{
    return s_FirstResponder == this;
}

void UITextField::returnKeyPressed()
{
    if (m_Delegate != nullptr)
        m_Delegate->textFieldShouldReturn(this);
}

void UITextView::returnKeyPressed()
{
    setText(text() + "\n");
}

void UIBarButtonItem::Tap() const
{
    if (m_Action)
        m_Action();
}

UIBarButtonItem* UIToolbar::FindSystemItem(int systemItem) const
{
    for (UIBarButtonItem* item : m_Items) {
        // Skips null entries; the first match wins.
        if (item != nullptr && item->systemItem() == systemItem)
            return item;
    }
    return nullptr;
}

namespace UIKeyboard {
UITextInputView* GetFirstResponder()
{
    return s_FirstResponder;
}

CGRect GetFrame()
{
    return s_Frame;
}

bool TypeText(const std::string& text)
{
    if (s_FirstResponder == nullptr)
        return false;
    // Goes through setText, so no delegate is told of typed text.
    s_FirstResponder->setText(s_FirstResponder->text() + text);
    return true;
}

bool PressReturn()
{
    if (s_FirstResponder == nullptr)
        return false;
    s_FirstResponder->returnKeyPressed();
    return true;
}

void MoveOffScreen()
{
    if (s_FirstResponder == nullptr)
        return;
    CGRect up = KeyboardFrameOnScreen();
    // The first responder stays, so TypeText and PressReturn still work with the keyboard out of
    // sight.
    s_Frame = CGRectMake(0, 0, 0, 0);
    PostFrame(UIKeyboardDidChangeFrameNotification,
              CGRectMake(up.origin.x, up.origin.y + up.size.height, up.size.width, up.size.height));
}
}
