#pragma once
// What a user does to a maintenance window, for the offscreen window tests.
#include "maintenance/Tfrm_BaseRC.h"
#include "maintenance/Tfrm_base.h"
#include "core/sql_values.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

// Typing into an editor (key events cannot carry Chinese text offscreen).
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->textEdited(text);
}

// Picking the item of a code list.
inline void pick(QComboBox *combo, const QString &code)
{
    const int index = combo->findData(code);
    QVERIFY2(index >= 0, qPrintable("no item " + code));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Answers the reference picker, once it shows, with the row of `code`; `caption` gets the
// picker's caption (empty when no picker showed).
inline void answerPickerWith(const QString &code, QString *caption)
{
    QTimer::singleShot(0, [code, caption] {
        auto *rc = qobject_cast<Tfrm_BaseRC *>(QApplication::activeModalWidget());
        if (!rc)
            return;
        *caption = rc->windowTitle();
        auto *key = rc->findChild<QLineEdit *>("edt_key");
        key->setText(code);
        emit key->returnPressed();
        rc->findChild<QPushButton *>("btn_Ok")->click();
    });
}

inline QAction *tool(Tfrm_base &w, const char *name) { return w.toolButton(QString::fromLatin1(name)); }
inline void trigger(Tfrm_base &w, const char *name) { tool(w, name)->trigger(); }

template <typename T>
T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Makes the row whose field holds the text current.
inline void goTo(Tfrm_base &w, const QString &field, const QString &text)
{
    for (int row = 0; row < w.adobase->count(); ++row)
        if (TextValue(w.adobase->valueAt(row, field)) == text) {
            w.adobase->setCurrentRow(row);
            return;
        }
    QFAIL(qPrintable("no row " + text));
}

// The key codes of a window's list in the order shown.
inline QStringList listedKeys(Tfrm_base &w)
{
    const QString key = w.WriteTable.keyFields.first();
    QStringList codes;
    for (int row = 0; row < w.adobase->count(); ++row)
        codes << TextValue(w.adobase->valueAt(row, key));
    return codes;
}

// Whether the list comes in code order.
inline bool listedInKeyOrder(Tfrm_base &w)
{
    const QStringList codes = listedKeys(w);
    QStringList sorted = codes;
    sorted.sort();
    return codes == sorted;
}

// Runs `work` on the modal window of that class as soon as it is up (a window opened with
// exec() from the step the test is about to take).
template <typename Window>
void whenOpen(std::function<void(Window &)> work)
{
    QTimer::singleShot(0, [work] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!window) {
            whenOpen<Window>(work);
            return;
        }
        work(*window);
    });
}

// A desk window shown as the board opens it, with the place's code as its hint; it lives in
// `window` until the test drops it.
template <typename Window>
Window &ShowDeskWindow(std::unique_ptr<Window> &window, const QString &hint)
{
    window = std::make_unique<Window>();
    window->setProperty("hint", hint);
    window->show();
    return *window;
}
