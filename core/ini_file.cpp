/*
 * Holds an INI file as a list of classified lines, so that writing it back reproduces every line
 * no edit touched. The constructor loads and parses the file once. value and intValue look keys up
 * in those lines through findKey. setValue applies each edit to the in-memory lines and also
 * queues it in pending_. flush re-reads the file, replays the queued edits onto the fresh lines,
 * writes them through QSaveFile, and only then adopts the written lines and clears the queue; a
 * failed first read sets readProblem_, which blocks flush.
 */
#include "core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// A settings file is a few kilobytes. Anything far larger is not one of ours: reading it
// whole could exhaust memory, and rewriting it from a partial read would destroy it.
constexpr qint64 MaxFileBytes = 1024 * 1024;

// Qt::CaseInsensitive compares per character, so "Colors" and "COLORS" name the same section or
// key.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decode(QByteArray bytes)
{
    // Without this the BOM would become part of the first line's text and of any section or key
    // name on it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Stateless keeps no state for a later call, so a multi-byte sequence cut off at the end of
    // the buffer counts as an error and also sends the text to the GBK fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // The GBK decoder is valid only when this Qt build knows that codec; its output is not checked
    // for errors, so any bytes yield some text.
    QStringDecoder gbk("GBK");
    if (gbk.isValid())
        return gbk.decode(bytes);
    return text;  // no GBK codec: undecodable bytes stay replacement characters
}

// Mirrors parse: a ']' would end the name early when the file is read again, and a line break
// would split the header line in two.
bool storableSection(const QString &name)
{
    return !name.isEmpty() && !name.contains(u']') && !name.contains(u'\n')
        && !name.contains(u'\r');
}

// An '=' would move the split point on re-reading, and a leading '[', ';' or '#' would make parse
// take the line for a section or a comment.
bool storableKey(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'=') && !name.contains(u'\n')
        && !name.contains(u'\r') && !name.startsWith(u'[') && !name.startsWith(u';')
        && !name.startsWith(u'#');
}

// A value stays on its own line whatever the caller hands in.
QString storableValue(QString value)
{
    // Each character is replaced on its own, so "a\r\nb" becomes "a  b" with two spaces.
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

}  // namespace

IniFile::IniFile(const QString &path) : path_(path)
{
    // The Load result is not needed here: Missing leaves lines_ empty and readProblem_ empty,
    // while Failed fills readProblem_, which readFailed and flush test.
    load(path_, &lines_, &crlf_, &readProblem_);
}

bool IniFile::exists() const
{
    return QFileInfo(path_).isFile();
}

IniFile::Load IniFile::load(const QString &path, QList<Line> *lines, bool *crlf, QString *problem)
{
    // The outputs are reset first, so every return path leaves them consistent, with no lines left
    // over from an earlier read.
    lines->clear();
    *crlf = false;
    problem->clear();
    const auto failed = [&](const QString &why) {
        *problem = QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), why);
        return Load::Failed;
    };
    QFileInfo info(path);
    if (!info.exists())
        return Load::Missing;
    if (!info.isFile())
        return failed(QStringLiteral("it is not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    // Reading one byte past the limit tells "exactly at the limit" from "larger" without reading
    // the rest: a 1048577-byte file returns 1048577 bytes and is refused.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    if (bytes.size() > MaxFileBytes)
        return failed(QStringLiteral("it is far too large for a settings file"));
    *lines = parse(decode(bytes), crlf);
    return Load::Read;
}

// Splits on LF, CRLF or a lone CR, and only the first line break decides crlf: "a\r\nb\nc" gives
// three lines with crlf true. A trailing break adds no empty line, because the loop stops once
// start reaches n. Each line keeps its raw, untrimmed text, so flush can write it back unchanged.
QList<IniFile::Line> IniFile::parse(const QString &text, bool *crlf)
{
    QList<Line> lines;
    bool firstBreak = true;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QString raw = text.mid(start, end - start);
        qsizetype next = end;
        if (end < n) {
            // A CR counts as half of a pair only when an LF follows it directly; "a\r\rb" is read
            // as three lines, the middle one blank.
            const bool pair = text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n';
            if (firstBreak)
                *crlf = pair;
            firstBreak = false;
            next = end + (pair ? 2 : 1);
        }
        start = next;

        Line line;
        line.text = raw;
        const QString t = raw.trimmed();
        if (t.isEmpty()) {
            line.kind = Line::Blank;
        } else if (t.startsWith(u';') || t.startsWith(u'#')) {
            line.kind = Line::Comment;
        } else if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            if (close < 0) {
                line.kind = Line::BrokenSection;
            } else {
                line.kind = Line::Section;
                // Text after the first ']' is ignored and the name is trimmed, so "[ main ]x"
                // names the section "main".
                line.name = t.mid(1, close - 1).trimmed();
            }
        } else {
            const qsizetype eq = t.indexOf(u'=');
            // eq == 0 ("=x") and eq == -1 (no '=') both leave the name empty, and such a line is
            // kept as Unreadable.
            const QString name = eq > 0 ? t.left(eq).trimmed() : QString();
            if (name.isEmpty()) {
                line.kind = Line::Unreadable;
            } else {
                line.kind = Line::Key;
                line.name = name;
                // The value is stored untrimmed; value() and intValue() trim it when it is read.
                line.value = t.mid(eq + 1);
                // Text after a NUL is junk, as every C-string reader of such a file sees it.
                const qsizetype nul = line.value.indexOf(QChar(0));
                if (nul >= 0)
                    line.value.truncate(nul);
            }
        }
        lines.append(line);
    }
    return lines;
}

// Only the first section with a matching name is searched, so keys in a later duplicate section
// are never found. A BrokenSection ends the search as a real header does. When the section is
// absent, i ends at size and the loop below does not run.
qsizetype IniFile::findKey(const QList<Line> &lines, const QString &section, const QString &key)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    qsizetype i = 0;
    while (i < lines.size()
           && !(lines[i].kind == Line::Section && sameName(lines[i].name, sectionName)))
        ++i;
    for (++i; i < lines.size(); ++i) {
        const Line &line = lines[i];
        if (line.kind == Line::Section || line.kind == Line::BrokenSection)
            return -1;
        if (line.kind == Line::Key && sameName(line.name, keyName))
            return i;
    }
    return -1;
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    const qsizetype i = findKey(lines_, section, key);
    // A present key with an empty value yields an empty string, not defaultValue.
    return i < 0 ? defaultValue : lines_[i].value.trimmed();
}

int IniFile::intValue(const QString &section, const QString &key, int defaultValue) const
{
    const qsizetype i = findKey(lines_, section, key);
    if (i < 0)
        return defaultValue;
    bool ok = false;
    // Base 10 with ok: empty text, "5x", "1.5" and values outside int all leave ok false.
    const int number = lines_[i].value.trimmed().toInt(&ok, 10);
    return ok ? number : defaultValue;
}

void IniFile::apply(QList<Line> &lines, const Edit &edit)
{
    // An existing key keeps the file's spelling of its name; its regenerated text drops whatever
    // spacing surrounded the '=' before.
    const qsizetype existing = findKey(lines, edit.section, edit.key);
    if (existing >= 0) {
        Line &line = lines[existing];
        line.value = edit.value;
        line.text = line.name + u'=' + edit.value;
        return;
    }

    Line keyLine;
    keyLine.kind = Line::Key;
    keyLine.name = edit.key;
    keyLine.value = edit.value;
    keyLine.text = edit.key + u'=' + edit.value;

    // Only the first section with a matching name receives new keys, which matches what findKey
    // reads back.
    qsizetype header = 0;
    while (header < lines.size()
           && !(lines[header].kind == Line::Section && sameName(lines[header].name, edit.section)))
        ++header;
    if (header < lines.size()) {
        // After the section's last key (or other content line): comments and blank lines
        // that follow it usually introduce the next section.
        qsizetype insertAt = header + 1;
        for (qsizetype i = header + 1; i < lines.size(); ++i) {
            const Line::Kind kind = lines[i].kind;
            if (kind == Line::Section || kind == Line::BrokenSection)
                break;
            // The key goes after the section's last Key or Unreadable line. With [s], k=1, a blank
            // line, ;note, [t], it lands at index 2, right after k=1; in an empty section it lands
            // right after the header.
            if (kind == Line::Key || kind == Line::Unreadable)
                insertAt = i + 1;
        }
        lines.insert(insertAt, keyLine);
        return;
    }

    // A blank line separates the new section from the rest, unless the file is empty or already
    // ends with a blank line.
    if (!lines.isEmpty() && lines.last().kind != Line::Blank)
        lines.append(Line{});
    Line sectionLine;
    sectionLine.kind = Line::Section;
    sectionLine.name = edit.section;
    sectionLine.text = u'[' + edit.section + u']';
    lines.append(sectionLine);
    lines.append(keyLine);
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // Names are trimmed before they are checked, so " a " is stored as "a"; the value is kept
    // untrimmed apart from line breaks.
    const Edit edit{section.trimmed(), key.trimmed(), storableValue(value)};
    if (!storableSection(edit.section) || !storableKey(edit.key))
        return false;
    apply(lines_, edit);
    pending_.append(edit);
    return true;
}

Result<> IniFile::flush()
{
    // What could not be read is not overwritten from what little was.
    if (readFailed())
        return DatabaseFailure(readProblem_);

    // Start from the file as it is now, so that what others wrote since we read it stays.
    // Gone meanwhile: our own copy is the best there is.
    QList<Line> lines;
    bool crlf = false;
    QString problem;
    // For Read, each queued edit is applied to the freshly read lines; apply overwrites a key that
    // is already there, so replaying an edit only sets its value again.
    switch (load(path_, &lines, &crlf, &problem)) {
    case Load::Failed:
        return DatabaseFailure(problem);
    case Load::Missing:
        // lines_ already holds every pending edit, because setValue applied each one as it came.
        lines = lines_;
        crlf = crlf_;
        break;
    case Load::Read:
        for (const Edit &edit : std::as_const(pending_))
            apply(lines, edit);
        break;
    }

    const QString folder = QFileInfo(path_).absolutePath();
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(folder))
        return DatabaseFailure(QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));
    const auto notWritten = [this](const QFileDevice &file) {
        return DatabaseFailure(
            QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path_), file.errorString()));
    };

    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    // Every line, the last one included, gets the line ending, so the written file always ends
    // with a line break.
    for (const Line &line : std::as_const(lines)) {
        text += line.text;
        text += eol;
    }
    // QSaveFile writes to a temporary file and commit() replaces the target, so a failed write
    // leaves the old file in place.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return notWritten(file);
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return notWritten(file);

    // The written lines are adopted only after commit(); on any earlier failure pending_ and
    // lines_ stay as they were for a later flush().
    lines_ = lines;
    crlf_ = crlf;
    pending_.clear();
    return {};
}
