#pragma once
#include <QComboBox>

// A pick-only list whose items show names and stand for codes (the item data).
class TCodeComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TCodeComboBox(QWidget *parent = nullptr);
    void addCode(const QString &name, const QString &code) { addItem(name, code); }
    // The code of the selected item; empty when nothing is selected.
    QString SelectedCode() const;
    // Selects the first item with the code, or clears the selection when there is none.
    void setSelectedCode(const QString &code);
};
