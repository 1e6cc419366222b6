#include "frontdesk/window_register_frontdesk.h"

#include "core/window_registry.h"
#include "frontdesk/Tfrm_About.h"

void RegisterFrontdeskWindows()
{
    RegisterWindowClass<Tfrm_About>("Tfrm_About");
}
