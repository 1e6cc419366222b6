#pragma once
// The panel on which a desk window chooses hand tags. Several: the tags to choose from on the
// left ("grd_available"), the chosen ones on the right ("grd_chosen"), "选择" and "取消" (or a
// double click) moving the current row across. One: the left list alone, its current row the
// choice. Either way a zone filter, a field where a code and Enter find the tag, and a menu on
// the right grid for the window's own command on a chosen tag ("结账手牌"). The lists are
// working copies: nothing is written until the window acts on what was chosen.
#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAction;
class QLineEdit;
class QTableView;

struct ChooserTag {
    QString code;
    QStringList texts;   // the row as the grids show it, one text per column
    QString zone;        // the tag's zone (itemcode), for the zone filter
    int status = 0;      // the tag's state as the window read it
    bool fixed = false;  // stays on its side: a tag already on the bill, a bill's own master
};

class TagChooser : public QWidget {
    Q_OBJECT
public:
    enum class Choice { One, Several };

    TagChooser(Choice choice, const QStringList &headers, QWidget *parent);

    // Replaces both lists; the first row of each becomes current.
    void setTags(const QList<ChooserTag> &available, const QList<ChooserTag> &chosen = {});
    const QList<ChooserTag> &availableTags() const { return available_; }
    // Several: the right list in the order chosen. One: the current row of the list, if any.
    QList<ChooserTag> chosenTags() const;
    // The current row of the right list.
    std::optional<ChooserTag> currentChosenTag() const;

    // Shows only the tags of one zone on the left; an empty zone shows all.
    void showZone(const QString &zone);
    // A field, for the window to place, in which Enter makes the tag with the trimmed code
    // current on the left (nothing moves when no shown tag has it). Enter does no more: it
    // never reaches the window's default button.
    QLineEdit *addFindField(const QString &name);
    // A context menu on the right grid with one command; the row under the mouse becomes
    // current before the command runs.
    QAction *addChosenMenu(const QString &caption, const QString &name);
    // Colours the right list's rows: black text on `added` for tags chosen here, on `fixed`
    // for those that stay.
    void setChosenColours(const QColor &added, const QColor &fixed);

    // "选择": moves the current row of the left list to the end of the right one.
    void choose();
    // "取消": moves the current row of the right list to the end of the left one.
    void unchoose();

signals:
    void tagChosen(const ChooserTag &tag);
    void tagUnchosen(const ChooserTag &tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTags(int availableRow, int chosenRow);
    void find();

    Choice choice_;
    QList<ChooserTag> available_;
    QList<ChooserTag> chosen_;
    QList<int> shown_;  // indexes into available_ of the rows the left grid shows
    QString zone_;
    std::optional<std::pair<QColor, QColor>> colours_;

    QTableView *grd_available_;
    QTableView *grd_chosen_ = nullptr;
    QLineEdit *find_ = nullptr;
};
