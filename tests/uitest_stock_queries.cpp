// The stock query windows driven offscreen over the small stock of the query tests: the
// stock list with its marked rows and its filters, the document list by days (reversed dates
// refused, the list kept) opening a document in its window, the goods picker taking several
// rows, refusing a row that is no stock goods and adding nothing from an empty list, and the
// movement of one goods item with its running quantity.
#include "support/board_fixture.h"
#include "support/message_recorder.h"
#include "support/stock_query_fixture.h"
#include "support/window_driving.h"
#include "client/register_windows.h"
#include "core/records.h"
#include "core/window_registry.h"
#include "stock/TFrm_brandselect.h"
#include "stock/TFrm_ckselect.h"
#include "stock/TFrm_djselect.h"
#include "stock/TFrm_lsselect.h"
#include "stock/stock_queries.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {
// The two days the date ranges below are set to; the expected document and movement rows carry
// dates from them.
const QDate Mar1(2026, 3, 1);
const QDate Mar2(2026, 3, 2);

// Flattens the grid's model into one string to compare: per row, the cells of the given columns in
// the order given, joined by '|', and rows joined by "; ". An empty cell still leaves its field,
// so a row with no text in column 6 ends in a bare bar, as in "总仓|G1|10|"; a model with no rows
// gives an empty string.
QString gridText(QTableView *grid, const QList<int> &columns)
{
    QStringList rows;
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << model->index(r, c).data().toString();
        rows << cells.join('|');
    }
    return rows.join("; ");
}

// Clears first so no earlier selection carries into the next click, then selects each listed row
// whole, with column 0 as the anchor index.
void selectRows(QTableView *grid, const QList<int> &rows)
{
    grid->clearSelection();
    for (int r : rows)
        grid->selectionModel()->select(grid->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
} // namespace

class StockQueryWindowsTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    // Registering once per run lets WindowAvailable find the windows by name in registered().
    void initTestCase() { RegisterAllWindows(); }
    // Runs before every test: a fresh database filled with the stock query fixture, then a reset
    // operator and the desk's warehouse that the picker and movement tests name as DeskWarehouse.
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteStockQueryFixture();
        // Reset to a default record before the fields are set, so nothing an earlier test put
        // there survives.
        SystemInfomation = {};
        SystemInfomation.OperatorName = "管理员";
        SystemInfomation.OperatorRights = "QMWR";
        SysConInfomation.warehouseid = DeskWarehouse;
    }

    void registered()
    {
        // Each name is also the failure text, so a failing check says which window is missing.
        for (const char *name : {"TFrm_brandselect", "TFrm_ckselect", "TFrm_djselect", "TFrm_lsselect"})
            QVERIFY2(WindowAvailable(QString::fromLatin1(name)), name);
    }

    void stockQuery()
    {
        TFrm_ckselect w;
        w.show();
        QCOMPARE(w.cmb_warehouse->currentText(), QString("全部"));
        QCOMPARE(gridText(w.dbg_ck, {0, 1, 4, 6}),
                 QString("总仓|G1|10|; 总仓|G3|7|无类型; 吧台|G1|4|; 吧台|G2|-2|负库存; 吧台|G4|1|无类型; 吧台|G5|3|"));
        auto *model = static_cast<QStandardItemModel *>(w.dbg_ck->model());
        // Row 3 is G2 at -2; its quantity is painted red, while row 0, G1 at 10, is not.
        QCOMPARE(model->item(3, 4)->foreground().color(), QColor(Qt::red));
        QVERIFY(model->item(0, 4)->foreground().color() != QColor(Qt::red));
        // Warehouse 2000 keeps only the four 吧台 rows of the full list.
        pick(w.cmb_warehouse, "2000");
        QCOMPARE(gridText(w.dbg_ck, {1}), QString("G1; G2; G4; G5"));
        // The short-code filter works on top of the warehouse choice: X leaves G2 alone.
        typeInto(w.edt_pycode, "X");
        QCOMPARE(gridText(w.dbg_ck, {1, 4}), QString("G2|-2"));
        // Only letters reach the short code.
        QTest::keyClicks(w.edt_pycode, "1%");
        // Typing "1%" after X leaves the text as X.
        QCOMPARE(w.edt_pycode->text(), QString("X"));
    }

    void documentQuery()
    {
        MessageRecorder messages;
        QString openedNumber, openedKind;
        // The purchase window is replaced in the registry by a dialog that records the document
        // number and data the query hands it, then rejects itself on the next event-loop turn so
        // the view click returns.
        RegisterWindow("TFrm_purchase", [&](QWidget *parent) {
            auto *d = new QDialog(parent);
            QTimer::singleShot(0, d, [&, d] {
                openedNumber = DeskCode(d);
                openedKind = DeskData(d).toString();
                d->reject();
            });
            return d;
        });
        TFrm_djselect w;
        // Both ends on 1 March list the two documents of that day; the query runs on show.
        w.dtp_begin->setDate(Mar1);
        w.dtp_end->setDate(Mar1);
        w.show();
        QCOMPARE(gridText(w.dbg_dj, {0, 1, 2, 4}),
                 QString("2026-03-01|jh202603010001|进货|100.00; 2026-03-01|th202603010001|退货|0.00"));
        // With the start after the end the query refuses with the reversed-dates message, and the
        // two rows already listed stay.
        w.dtp_begin->setDate(Mar2);
        w.btn_queryClick();
        QCOMPARE(messages.last(), DatesReversedMessage);
        QCOMPARE(w.dbg_dj->model()->rowCount(), 2);

        // Row 1 is the 0.00 document; the view button opens it through the registered factory,
        // which receives its number and ReturnKind.
        w.dbg_dj->setCurrentIndex(w.dbg_dj->model()->index(1, 0));
        child<QPushButton>(w, "btn_view")->click();
        QCOMPARE(openedNumber, QString("th202603010001"));
        QCOMPARE(openedKind, ReturnKind);
        // Clears the factory for TFrm_purchase, whose lambda holds references to this test's
        // locals, so later tests cannot reach it.
        RegisterWindow("TFrm_purchase", {});
    }

    void picker()
    {
        MessageRecorder messages;
        TFrm_brandselect w;
        // Kind and warehouse are set before show, which builds the list: the desk warehouse's four
        // goods with their quantities, G2 at -2, with the add button off, column 3 hidden and no
        // goods type picked.
        w.kind = PickerKind::ReturnOrTransfer;
        w.warehouse = DeskWarehouse;
        w.show();
        QVERIFY(!w.btn_addbrand->isEnabled());
        QVERIFY(w.dbg_brand->isColumnHidden(3));
        QCOMPARE(w.cmb_brandtype->currentIndex(), -1);
        QCOMPARE(gridText(w.dbg_brand, {0, 4}), QString("G1|4; G2|-2; G4|1; G5|3"));

        // A row that is no stock goods refuses the choice; the picker stays.
        selectRows(w.dbg_brand, {0, 3});
        // Rows 0 and 3 are G1 and G5, so the message names G5.
        w.RzBitBtn2->click();
        QCOMPARE(messages.last(), QString("商品“G5”不是库存商品,不能选择!"));
        QVERIFY(w.isVisible());

        // Selected as 2 then 0, yet chosen() holds G1 before G4. G1's amount 12.00 matches its
        // listed quantity 4 at the price 3.00.
        selectRows(w.dbg_brand, {2, 0});
        w.RzBitBtn2->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.chosen().size(), 2);
        QCOMPARE(w.chosen()[0].brandcode + w.chosen()[1].brandcode, QString("G1G4"));
        QCOMPARE(w.chosen()[0].price.toString() + "|" + w.chosen()[0].amount.toString(), QString("3.00|12.00"));
    }

    void pickerFromAnEmptyList()
    {
        TFrm_brandselect w;
        // Stocktaking in warehouse 1000 narrowed to type T2 lists nothing; confirming then rejects
        // and chooses nothing.
        w.kind = PickerKind::Stocktaking;
        w.warehouse = "1000";
        w.show();
        pick(w.cmb_brandtype, "T2");
        QCOMPARE(w.dbg_brand->model()->rowCount(), 0);
        w.RzBitBtn2->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(w.chosen().isEmpty());
    }

    void movementQuery()
    {
        MessageRecorder messages;
        TFrm_lsselect w;
        // Range 1 to 2 March for G1 in the desk warehouse; the query runs on the explicit click
        // after the code and warehouse are set.
        w.dtp_begin->setDate(Mar1);
        w.dtp_end->setDate(Mar2);
        w.show();
        typeInto(w.edt_brandcode, "G1");
        pick(w.cmb_warehouse, DeskWarehouse);
        w.btn_queryClick();
        QCOMPARE(w.lbl_brandname->text(), QString("可乐"));
        // Column 7 runs from the transfer's 8 by each column 6 quantity: 8-2=6, 6+1=7, 7-1=6,
        // 6-1=5.
        QCOMPARE(gridText(w.dbg_ls, {1, 2, 4, 5, 6, 7}),
                 QString("库存调拨|db202602280001|总仓|吧台|5|8; 销售|S1|吧台||-2|6; 退单|S1||吧台|1|7; "
                         "盘点|pd202603020001||吧台|-1|6; 销售|A02|吧台||-1|5"));
        // Opening 3, in 5+1=6, out 2+1+1=4, closing 3+6-4=5, the last running value; on failure
        // the whole label is printed.
        QVERIFY2(w.lbl_total->text().contains("期初：3    入：6    出：4    期末：5"), qPrintable(w.lbl_total->text()));

        // An unknown goods code is refused with a message.
        typeInto(w.edt_brandcode, "G9");
        w.btn_queryClick();
        QCOMPARE(messages.last(), QString("没有这个商品,请检查!"));
    }
};

QTEST_MAIN(StockQueryWindowsTest)
#include "uitest_stock_queries.moc"
