// One sheet on show at a time; presenting another replaces it.
#include "Platform/UIKit/UIActivityViewController.h"

#include "Platform/UIKit/UIDevice.h"

namespace {
// Keeps the sheet on show in a single static owner that Present fills and DismissPresented
// empties. A pointer from GetPresented lasts only until either replaces or destroys that sheet.
const int kPopoverSystemVersion = 8;

std::unique_ptr<UIActivityViewController>& PresentedSheet()
{
    static std::unique_ptr<UIActivityViewController> s_Sheet;
    return s_Sheet;
}
}

UIActivityViewController::UIActivityViewController(const std::vector<UIActivityItem>& activityItems)
    : m_Items(activityItems)
{
    UIDevice& device = UIDevice::currentDevice();
    // On other devices m_Popover stays null, so callers must test it before setting an anchor.
    if (device.userInterfaceIdiom() == UIUserInterfaceIdiomPad && device.systemMajorVersion() >= kPopoverSystemVersion)
        m_Popover.reset(new UIPopoverPresentationController());
}

void UIActivityViewController::Present(std::unique_ptr<UIActivityViewController> sheet, UIViewController* presenter,
                                       bool animated)
{
    // A null sheet leaves the one on show in place.
    if (sheet == nullptr)
        return;
    // Must come before the move, which empties sheet. The presenter is not owned.
    sheet->m_Presenter = presenter;
    PresentedSheet() = std::move(sheet);
}

const UIActivityViewController* UIActivityViewController::GetPresented()
{
    return PresentedSheet().get();
}

void UIActivityViewController::DismissPresented()
{
    PresentedSheet().reset();
}
