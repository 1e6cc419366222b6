/*
 * Reads the paper named in the printset settings and, for a custom paper, parses its height, width
 * and side margins as millimetre numbers. The first bad field refuses the whole read, with a
 * message that names that field. A paper that is not custom comes back with only its name and its
 * sizes left at 0.
 */
#include "output/report_paper.h"

#include "core/system_ini.h"

#include <QLocale>

#include <cmath>

namespace {

// A decimal number of millimetres; false when the text is empty or not a finite number.
bool ReadMillimetres(const QString &text, double *value)
{
    bool ok = false;
    *value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(*value);
}

} // namespace

Result<ReportPaper> ReadReportPaper(const PrintSetIni &printset)
{
    ReportPaper read;
    read.name = printset.PaperName;
    read.custom = IsCustomPaper(read.name);
    if (read.custom) {
        const struct {
            const QString &text;
            double *value;
            const char *label;
            bool size;
        } fields[] = {
            {printset.PaperHeight, &read.heightMm, "纸张高度", true},
            {printset.PaperWidth, &read.widthMm, "纸张宽度", true},
            {printset.paperleftside, &read.leftMm, "左边距", false},
            {printset.paperrightside, &read.rightMm, "右边距", false},
        };
        for (const auto &field : fields) {
            const QString label = QString::fromUtf8(field.label);
            // Sizes must be above 0 while margins may be 0, so a blank or "-1" margin refuses.
            // Fields are checked in table order, height first.
            if (!ReadMillimetres(field.text, field.value)
                    || (field.size ? *field.value <= 0 : *field.value < 0))
                return Refusal(QStringLiteral("自定义纸张的%1“%2”不是有效的毫米数，请在系统设置中重新设置。")
                                   .arg(label, field.text));
        }
        // Width 80 with margins 40 and 40 refuses, because no width would be left to print on.
        if (read.leftMm + read.rightMm >= read.widthMm)
            return Refusal(QStringLiteral("自定义纸张的左右边距之和不小于纸张宽度，请在系统设置中重新设置。"));
    }
    return read;
}
