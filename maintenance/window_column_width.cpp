/*
 * Holds a line editor's text to its column's byte width by wrapping whatever validator the editor
 * already has. The wrapper lets that validator judge the text first. It then trims what was just
 * entered, working from the cursor back, until the text fits.
 */
#include "maintenance/window_column_width.h"

#include "schema/tables.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

class ColumnWidthValidator : public QValidator {
public:
    ColumnWidthValidator(int width, const QValidator *inner, QObject *parent)
        : QValidator(parent), width_(width), inner_(inner) {}

    State validate(QString &input, int &pos) const override
    {
        const State state = inner_ ? inner_->validate(input, pos) : Acceptable;
        if (state == Invalid)
            return Invalid;
        // Example: width 10, with "abcdefgh" typed and "中文" pasted at the end, gives 12 bytes,
        // excess 2 and pos 10; one step back drops 文 (2 bytes), leaving "abcdefgh中" with the
        // cursor at 9.
        int excess = GbkByteLength(input) - width_;
        if (excess <= 0)
            return state;
        // The characters just typed or pasted are the ones before the cursor: drop them from
        // the cursor back until the rest fits (a surrogate pair goes whole).
        int cut = qBound(0, pos, int(input.size()));
        const int end = cut;
        while (cut > 0 && excess > 0) {
            const int n = cut >= 2 && input[cut - 1].isLowSurrogate() && input[cut - 2].isHighSurrogate() ? 2 : 1;
            excess -= GbkByteLength(input.mid(cut - n, n));
            cut -= n;
        }
        // Nothing before the cursor can give up enough bytes, so the whole edit is refused.
        if (excess > 0)
            return Invalid;
        input.remove(cut, end - cut);
        pos = cut;
        return state;
    }

    void fixup(QString &input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

private:
    int width_;
    // A guarded pointer: if the old validator is deleted, validate goes on as if it had accepted.
    QPointer<const QValidator> inner_;
};

} // namespace

void LimitToColumn(QLineEdit *edit, const QString &table, const QString &column)
{
    const int width = ColumnWidth(table, column);
    if (width <= 0)
        return;
    edit->setValidator(new ColumnWidthValidator(width, edit->validator(), edit));
}
