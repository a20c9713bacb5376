// The splash view, its controller, and the launch-image name table.
#include "Classes/UI/SplashScreen.h"

#include "Classes/Orvel/Orientation.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/UI/OrvelViewController.h"
#include "Classes/UI/ViewAutoresizing.h"
#include "Platform/UIKit/MainBundle.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

#include <algorithm>
#include <cstdio>

namespace {
// Shows the launch image in a view on top of the window until DestroySplashScreen takes it away.
// ShowSplashScreen makes the one controller, whose create reads the supported orientations, builds
// the view and picks the image by a name put together from device traits. The view and the
// controller are held by the two pointers here, which are null while no splash exists. On a
// rotation an iPad swaps the image beforehand, while a phone turns the view back afterwards.
SplashScreen* s_Splash = nullptr;
SplashScreenController* s_Controller = nullptr;

// Portrait, upside down, landscape right, landscape left: engine orientations 1..4.
bool s_Supported[4] = {false, false, false, false};

bool IsPad()
{
    // Every idiom other than phone counts as an iPad.
    return UIDevice::currentDevice().userInterfaceIdiom() != UIUserInterfaceIdiomPhone;
}

void ReadSupportedOrientations()
{
    static const char* const kNames[4] = {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown",
                                          "UIInterfaceOrientationLandscapeRight",
                                          "UIInterfaceOrientationLandscapeLeft"};
    const PropertyListValue::Array& items =
        MainBundle::objectForInfoDictionaryKey("UISupportedInterfaceOrientations").arrayValue();
    // Overwrites all four flags on each read. A list with only Portrait and LandscapeLeft gives
    // true, false, false, true, so orientations 1 and 4 are supported.
    for (int i = 0; i < 4; ++i)
        s_Supported[i] = std::find(items.begin(), items.end(), PropertyListValue::String(kNames[i])) != items.end();
}
}

// An iPad on system 7.0 at scale 2, in orientation 3 with both kinds supported, gives
// "LaunchImage-700-Landscape@2x~ipad"; a 568-point phone with the same system and scale gives
// "LaunchImage-700-568h@2x".
std::string LaunchImageName(int orientation, const LaunchImageTraits& traits)
{
    const char* system = traits.system70OrLater ? "-700" : "";
    const char* shape = "";
    if (traits.isPad) {
        // Landscape orientations fall back to the portrait image when landscape is unsupported.
        // Without portrait support the landscape image is chosen whatever the orientation.
        bool portrait = traits.supportsPortrait &&
                        ((orientation != 3 && orientation != 4) || !traits.supportsLandscape);
        shape = portrait ? "-Portrait" : "-Landscape";
    } else if (traits.screenHeight == 568.0f) {
        shape = "-568h";
    }
    const char* scale = traits.screenScale > 1.0f ? "@2x" : "";
    const char* idiom = traits.isPad ? "~ipad" : "";
    // The longest name these parts can form has 33 characters, so it is not cut off.
    char name[128];
    std::snprintf(name, sizeof(name), "LaunchImage%s%s%s%s", system, shape, scale, idiom);
    return name;
}

LaunchImageTraits CurrentLaunchImageTraits()
{
    LaunchImageTraits traits;
    traits.system70OrLater = gIOS70OrLater;
    traits.isPad = IsPad();
    traits.screenHeight = UIScreen::mainScreen()->bounds().size.height;
    traits.screenScale = UIScreen::mainScreen()->scale();
    // These flags rest on s_Supported, which is all false until ReadSupportedOrientations has run.
    traits.supportsPortrait = SplashSupportsOrientation(1) || SplashSupportsOrientation(2);
    traits.supportsLandscape = SplashSupportsOrientation(3) || SplashSupportsOrientation(4);
    return traits;
}

bool SplashSupportsOrientation(int orientation)
{
    // The range check guards the array index, so orientation 0 is simply unsupported.
    return orientation >= 1 && orientation <= 4 && s_Supported[orientation - 1];
}

SplashScreen* SplashScreen::Instance()
{
    return s_Splash;
}

void SplashScreen::updateOrientation(int orientation)
{
    std::string path = MainBundle::pathForResource(LaunchImageName(orientation, CurrentLaunchImageTraits()), "png");
    std::shared_ptr<UIImage> image = UIImage::imageWithContentsOfFile(path);
    unloadImage();
    setImage(image);
    // Set even when no image could be loaded: it tells which orientation was asked for.
    m_SplashImageOrient = orientation;
}

SplashScreenController* SplashScreenController::Instance()
{
    return s_Controller;
}

void SplashScreenController::create(UIWindow* window)
{
    // Must come before updateOrientation, whose image name depends on the supported orientations.
    ReadSupportedOrientations();
    UIScreen* screen = UIScreen::mainScreen();
    s_Splash = new SplashScreen(screen->bounds());
    s_Splash->setContentScaleFactor(screen->scale());
    if (IsPad()) {
        s_Splash->setAutoresizingMask(kAutoresizingFlexibleSize);
        s_Splash->setAutoresizesSubviews(true);
    }
    setView(s_Splash);
    setWantsFullScreenLayout(true);
    if (window != nullptr) {
        window->addSubview(s_Splash);
        window->setRootViewController(this);
        window->bringSubviewToFront(s_Splash);
    }
    int orientation = EngineOrientationFromInterface(interfaceOrientation());
    s_Splash->updateOrientation(orientation);
    // A phone passes 1 whatever the interface orientation is, which keeps its splash portrait.
    OrientView(this, s_Splash, IsPad() ? orientation : 1);
}

bool SplashScreenController::shouldAutorotateToInterfaceOrientation(int orientation)
{
    if (gIOS60OrLater)
        return UIViewController::shouldAutorotateToInterfaceOrientation(orientation);
    return SplashSupportsOrientation(orientation);
}

unsigned SplashScreenController::supportedInterfaceOrientations()
{
    // Stays 0 when the property list names none of the four orientations.
    unsigned mask = 0;
    for (int orientation = 1; orientation <= 4; ++orientation) {
        if (SplashSupportsOrientation(orientation))
            mask |= InterfaceOrientationMask(orientation);
    }
    return mask;
}

bool SplashScreenController::prefersStatusBarHidden()
{
    return OrvelPrefersStatusBarHidden();
}

int SplashScreenController::preferredStatusBarStyle()
{
    return OrvelPreferredStatusBarStyle();
}

void SplashScreenController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    if (IsPad() && s_Splash != nullptr)
        s_Splash->updateOrientation(EngineOrientationFromInterface(orientation));
}

void SplashScreenController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    if (!IsPad() && s_Splash != nullptr)
        OrientView(this, s_Splash, 1);
}

void ShowSplashScreen(UIWindow* window)
{
    if (s_Controller != nullptr)
        return;
    s_Controller = new SplashScreenController();
    s_Controller->create(window);
}

void DestroySplashScreen()
{
    // Read before removeFromSuperview, because a view taken out of its window no longer leads to
    // it, and the window is needed below to clear its root controller.
    UIWindow* window = s_Splash != nullptr ? s_Splash->window() : nullptr;
    if (s_Splash != nullptr) {
        s_Splash->removeFromSuperview();
        s_Splash->unloadImage();
        delete s_Splash;
        s_Splash = nullptr;
    }
    if (s_Controller != nullptr) {
        // The window keeps no pointer to a controller that is gone.
        if (window != nullptr && window->rootViewController() == s_Controller)
            window->setRootViewController(nullptr);
        delete s_Controller;
        s_Controller = nullptr;
    }
}
