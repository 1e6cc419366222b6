#pragma once
// A private-profile INI file: "[section]" lines and "key=value" lines. Section and key names
// match without regard to case; everything else in the file (other sections and keys,
// comments, blank lines, lines that cannot be read) is kept as it is when the file is
// written back. A damaged or missing file never fails a read: what cannot be read yields the
// caller's default.
//
// Reading: UTF-8 (a leading BOM skipped); a file that is not valid UTF-8 is read as GBK, as
// older desks wrote it. Lines may end in LF, CRLF or CR. Lines starting with ';' or '#' are
// comments. The first '=' splits key and value; the value ends at a NUL character and is
// read trimmed of surrounding whitespace. Of duplicate sections or keys the first one counts. Keys under a section line
// without its ']' belong to no readable section.
//
// Writing: UTF-8 without BOM; the line ending of the file as read (CRLF when its first line
// ended so, LF otherwise and for new files). flush() writes atomically and merges: it re-reads
// the file and applies only the changes made through this object, so keys written meanwhile
// by another window or program are not lost.
#include "core/result.h"

#include <QList>
#include <QString>

class IniFile {
public:
    // Reads the file at `path` at once; a missing file reads as empty.
    explicit IniFile(const QString &path);

    QString path() const { return path_; }
    // The file exists on disk now.
    bool exists() const;
    // The file exists but could not be read (no permission, far too large to be a settings
    // file, a folder in its place). Reads then yield defaults, and flush() refuses to
    // overwrite it.
    bool readFailed() const { return !readProblem_.isEmpty(); }

    // The trimmed value, or `defaultValue` when the section or key is absent. A key that is
    // present with an empty value reads as empty.
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    // A whole decimal number; absent, empty, non-numeric ("abc", "5x", "1.5") or out of range
    // text yields `defaultValue`.
    int intValue(const QString &section, const QString &key, int defaultValue) const;

    // Sets the value in memory (flush() writes it). An existing section and key keep their
    // spelling; a missing key is added at the end of its section, a missing section at the end
    // of the file. Line breaks in the value become spaces, so a value can never start a new
    // line of its own. Returns false, changing nothing, for names that cannot be stored (empty,
    // containing a line break, ']' in a section name, '=' in a key name).
    bool setValue(const QString &section, const QString &key, const QString &value);

    // Writes the file (creating its folder when missing). A failure (DatabaseFailure) says why
    // the file was not written: it could not be read, its folder could not be made, the file
    // could not be written (no permission, disk full); the changes then stay pending for a
    // later flush().
    Result<> flush();

private:
    struct Line {
        enum Kind { Blank, Comment, Section, BrokenSection, Key, Unreadable };
        Kind kind = Blank;
        QString text;   // the line as read, or as generated for a changed key
        QString name;   // section or key name
        QString value;  // key value as stored, untrimmed
    };
    struct Edit {
        QString section, key, value;
    };
    enum class Load { Missing, Read, Failed };

    // On Failed, `problem` says why.
    static Load load(const QString &path, QList<Line> *lines, bool *crlf, QString *problem);
    static QList<Line> parse(const QString &text, bool *crlf);
    static void apply(QList<Line> &lines, const Edit &edit);
    // Index of the first key line `key` in the first section `section`, or -1.
    static qsizetype findKey(const QList<Line> &lines, const QString &section, const QString &key);

    QString path_;
    QList<Line> lines_;
    QList<Edit> pending_;
    bool crlf_ = false;
    QString readProblem_;  // why the file could not be read; empty when it could
};
