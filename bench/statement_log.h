#pragma once
// The statements the current connection runs while a log lives, by their text: on SQLite
// through its statement trace (when the SQLite headers are installed), elsewhere none.
#include "core/sql_dialect.h"

#include <QStringList>
#include <functional>
#include <optional>

class StatementLog {
public:
    explicit StatementLog(Engine engine);
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;
    bool logging() const { return handle_ != nullptr; }
    const QStringList &texts() const { return texts_; }

private:
    static int traced(unsigned, void *self, void *, void *text);
    void *handle_ = nullptr;
    QStringList texts_;
};

// The statements the operation runs; nullopt where they cannot be logged.
std::optional<QStringList> StatementsOf(Engine engine, const std::function<void()> &operation);
