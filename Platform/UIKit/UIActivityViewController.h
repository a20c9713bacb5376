// The system sharing sheet: the items to share (texts and URLs, in order) and, when it shows
// as a popover (a pad on system 8 and later), the popover's anchor. Presenting it records it
// as the sheet on show; nothing is shared. Main thread only.
#pragma once

#include "Platform/UIKit/CGGeometry.h"
#include "Platform/UIKit/UIViewController.h"

#include <memory>
#include <string>
#include <vector>

struct UIActivityItem {
    enum Kind { kText, kURL };
    Kind kind;
    std::string value;
};

struct UIPopoverPresentationController {
    UIView* sourceView = nullptr;
    CGRect sourceRect = {};
};

class UIActivityViewController : public UIViewController {
public:
    explicit UIActivityViewController(const std::vector<UIActivityItem>& activityItems);

    const std::vector<UIActivityItem>& activityItems() const { return m_Items; }
    /// Null unless the sheet shows as a popover on this device.
    UIPopoverPresentationController* popoverPresentationController() { return m_Popover.get(); }
    const UIPopoverPresentationController* popoverPresentationController() const { return m_Popover.get(); }

    /// The system takes the sheet and shows it over the presenter's view.
    static void Present(std::unique_ptr<UIActivityViewController> sheet, UIViewController* presenter, bool animated);
    /// The sheet on show, or null.
    static const UIActivityViewController* GetPresented();
    const UIViewController* GetPresenter() const { return m_Presenter; }
    /// The user closes the sheet (tests: also to forget it).
    static void DismissPresented();

private:
    std::vector<UIActivityItem> m_Items;
    std::unique_ptr<UIPopoverPresentationController> m_Popover;
    UIViewController* m_Presenter = nullptr;
};
