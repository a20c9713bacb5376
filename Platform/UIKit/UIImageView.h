// A view that shows one image (or none).
#pragma once

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"

#include <memory>

// Holds a shared reference to its image; setting another, or null for none, drops the old
// reference and leaves the frame as it is.
class UIImageView : public UIView {
public:
    explicit UIImageView(const CGRect& frame) : UIView(frame) {}

    const std::shared_ptr<UIImage>& image() const { return m_Image; }
    void setImage(const std::shared_ptr<UIImage>& image) { m_Image = image; }

private:
    std::shared_ptr<UIImage> m_Image;
};
