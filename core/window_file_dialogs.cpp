#include "core/window_file_dialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <memory>

namespace {

// The file system model asks for type names from its gatherer thread as well: the table is
// filled once, before the dialog shows, and only read afterwards.
class ChineseFileTypes : public QFileIconProvider {
public:
    explicit ChineseFileTypes(const QStringList &nameFilters)
    {
        // "MS_EXCEL 电子表格(*.xlsx)" → xlsx: "MS_EXCEL 电子表格"
        static const QRegularExpression entry(QStringLiteral("^(.*?)\\s*\\(([^)]*)\\)\\s*$"));
        for (const QString &filter : nameFilters) {
            const QRegularExpressionMatch m = entry.match(filter);
            if (!m.hasMatch() || m.captured(1).isEmpty())
                continue;
            for (const QString &pattern : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (pattern.startsWith(QLatin1String("*.")))
                    names_.insert(pattern.mid(2).toLower(), m.captured(1));
        }
    }

    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QStringLiteral("文件夹");
        const QString suffix = info.suffix();
        if (suffix.isEmpty())
            return QStringLiteral("文件");
        const QString named = names_.value(suffix.toLower());
        return named.isEmpty() ? suffix.toUpper() + QStringLiteral(" 文件") : named;
    }

private:
    QHash<QString, QString> names_;
};

// The dialog does not own its icon provider: this child of the dialog does, so the provider
// goes after the dialog's file system model (an older child) has stopped using it.
class ProviderOwner : public QObject {
public:
    ProviderOwner(QObject *parent, std::unique_ptr<QFileIconProvider> provider)
        : QObject(parent), provider_(std::move(provider)) {}
    QFileIconProvider *provider() const { return provider_.get(); }
private:
    std::unique_ptr<QFileIconProvider> provider_;
};

} // namespace

void UseChineseFileDialog(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *owner = new ProviderOwner(&dialog, std::make_unique<ChineseFileTypes>(dialog.nameFilters()));
    dialog.setIconProvider(owner->provider());
}
