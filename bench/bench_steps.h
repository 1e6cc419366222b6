#pragma once
// Small pieces every benchmark program uses: a step of the benchmark itself that failed ends
// its engine's run with the cause, and the codes and texts its rows are written with.
#include "core/result.h"

#include <QString>
#include <stdexcept>
#include <utility>

struct BenchFailure : std::runtime_error {
    explicit BenchFailure(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// The value of a step that must succeed.
template <typename T>
T valueOf(Result<T> result)
{
    if (!result)
        throw BenchFailure(result.error().text);
    return std::move(*result);
}

inline void succeeded(const Result<> &result)
{
    if (!result)
        throw BenchFailure(result.error().text);
}

inline QString u(const char *text) { return QString::fromUtf8(text); }
// A prefix and a number padded with zeros to the width ("A", 7, 3: "A007").
inline QString code(const char *prefix, int n, int width)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}
