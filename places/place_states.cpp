/*
 * Gives the lists and captions of place states, tells room zones apart by their trimmed type code,
 * and asks the database whether a tag or room is in checkout.
 */
#include "places/place_states.h"

#include "core/dmmain.h"

QList<int> CheckoutStates()
{
    return {StatusOccupied, StatusCheckout};
}

QString PlaceStatusCaption(int status)
{
    switch (status) {
    case StatusFree: return QStringLiteral("可供");
    case StatusOccupied: return QStringLiteral("占用");
    case StatusCheckout: return QStringLiteral("结账中");
    case StatusBooked: return QStringLiteral("预订");
    case StatusDisabled: return QStringLiteral("停用");
    }
    return {};
}

bool IsRoomZoneType(const QString &typecode)
{
    return typecode.trimmed() == QLatin1String(RoomZoneType);
}

Result<bool> PlaceInCheckout(const QString &code)
{
    // Only StatusCheckout matches, so a place that is merely occupied reads false.
    return QueryExists(QStringLiteral("select 1 from csm_romhandinfo where status=? and romhandcode=?"),
                       {int(StatusCheckout), code});
}
