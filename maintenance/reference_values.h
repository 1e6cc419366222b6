#pragma once
#include <QString>
#include <QStringList>

// The value of one field among the "field=value" pairs the reference picker hands back;
// empty when the field is not among them.
QString PickedValue(const QStringList &values, const QString &field);
