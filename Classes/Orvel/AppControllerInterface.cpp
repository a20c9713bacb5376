// The application controller found through the shared application.
#include "Classes/Orvel/AppControllerInterface.h"

#include "Platform/UIKit/UIApplication.h"

AppControllerInterface* GetAppControllerInterface()
{
    UIApplication* application = UIApplication::sharedApplication();
    return application != nullptr ? dynamic_cast<AppControllerInterface*>(application->delegate()) : nullptr;
}

RenderPluginDelegate* GetAppRenderDelegate()
{
    AppControllerInterface* controller = GetAppControllerInterface();
    return controller != nullptr ? controller->renderDelegate() : nullptr;
}
