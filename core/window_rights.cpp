/*
 * Checks one operator right and tells the operator when it is missing.
 */
#include "core/window_rights.h"

#include "core/basic_services.h"
#include "core/messages.h"

bool CheckRight(const QString &code)
{
    if (HoldsRight(code))
        return true;
    ShowInfo(QStringLiteral("对不起，您没有此权限！"));
    return false;
}
