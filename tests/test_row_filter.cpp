// The search builder's expressions as the grid applies them, and input checked against the
// columns it goes into.
#include "maintenance/record_list.h"
#include "maintenance/row_filter.h"

#include <QtTest>

// Checks the search builder's text and the filter that applies it: FilterConditionText and
// JoinFilterText build parenthesised conditions joined by and or or, RowFilter::parse reads such
// text back, and matches tests one row at a time through a callback that returns a field's value.
// ConvertForColumn checks typed input against a column of csm_iteminfo and returns the value to
// store, or a Refused error. Rows here are plain maps, so a field a row lacks reads as an invalid
// value.
class RowFilterTest : public QObject {
    Q_OBJECT

private slots:
    void conditionTexts()
    {
        // like puts % on both sides of the value, and every value, numbers included, goes in
        // single quotes.
        QCOMPARE(FilterConditionText("name", FilterRelation::Like, "ab"), QString("(name like '%ab%')"));
        // A quote inside the value is doubled so the literal stays closed.
        QCOMPARE(FilterConditionText("name", FilterRelation::Equal, "O'Brien"), QString("(name='O''Brien')"));
        QCOMPARE(FilterConditionText("n", FilterRelation::GreaterEqual, "5"), QString("(n>='5')"));
        // A blank existing filter takes the new condition alone, with no join word.
        QCOMPARE(JoinFilterText("  ", "(a='1')", true), QString("(a='1')"));
        QCOMPARE(JoinFilterText("(a='1')", "(b='2')", false), QString("(a='1') and (b='2')"));
        QCOMPARE(JoinFilterText("(a='1')", "(b='2')", true), QString("(a='1') or (b='2')"));
        QCOMPARE(FilterRelationNames().size(), 7);
        // The relation is looked up by its displayed name; the result is dereferenced, so the name
        // must be known.
        QCOMPARE(int(*FilterRelationFromName("类似于")), int(FilterRelation::Like));
    }

    void matching_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("matches"); // codes of the rows kept, in order
        // Blank text keeps every row, in list order.
        QTest::newRow("blank keeps all") << "  " << "001,002,003,010";
        // Equality ignores case: cola keeps the Cola row.
        QTest::newRow("equal, case-insensitive") << "(name='cola')" << "001";
        QTest::newRow("like anywhere") << "(name like '%o%')" << "001,003";
        QTest::newRow("quote inside") << "(name like '%O''B%')" << "003";
        // Prices compare as numbers, so 9.5 itself is left out while 10 and 12 are kept.
        QTest::newRow("numbers compare as numbers") << "(price>'9.5')" << "002,010";
        QTest::newRow("not equal") << "(code<>'001')" << "002,003,010";
        // Read as (price<5) or ((name like 茶) and (price>=12)): 001 costs 3.5, 002 is 绿茶 at 12,
        // and 003 and 010 fail both sides.
        QTest::newRow("and binds tighter than or") << "(price<'5') or (name like '%茶%') and (price>='12')" << "001,002";
        // Read as (code=010) or ((code=001) and (name=Cola)); rows keep their list order, so 001
        // comes before 010.
        QTest::newRow("or of ands") << "(code='010') or (code='001') and (name='Cola')" << "001,010";
        // Every memo is null, and no relation matches null.
        QTest::newRow("null never matches") << "(memo='x')" << "";
        // Codes compare as text, so 001 does not equal 1, and 010 sorts after 002 by characters.
        QTest::newRow("codes compare as text") << "(code='1')" << "";
        QTest::newRow("codes order as text") << "(code>'002')" << "003,010";
    }
    void matching()
    {
        QFETCH(QString, expression);
        QFETCH(QString, matches);
        const QList<QVariantMap> rows = {
            {{"code", "001"}, {"name", "Cola"}, {"price", 3.5}, {"memo", QVariant()}},
            {{"code", "002"}, {"name", "绿茶"}, {"price", 12}, {"memo", QVariant()}},
            {{"code", "003"}, {"name", "O'Brien"}, {"price", 9.5}, {"memo", QVariant()}},
            {{"code", "010"}, {"name", "毛巾"}, {"price", 10}, {"memo", QVariant()}},
        };
        const Result<RowFilter> filter = RowFilter::parse(expression);
        // When parsing fails, the parse error becomes the failure message.
        QVERIFY2(filter, qPrintable(filter ? QString() : filter.error().text));
        QStringList kept;
        for (const QVariantMap &row : rows)
            if (filter->matches([&](const QString &f) { return row.value(f); }))
                kept << row.value("code").toString();
        QCOMPARE(kept.join(','), matches);
    }

    void malformedExpressionsAreRefused_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("no parentheses") << "name='a'";
        QTest::newRow("unterminated text") << "(name='a)";
        QTest::newRow("no relation") << "(name 'a')";
        QTest::newRow("dangling join") << "(name='a') and";
        QTest::newRow("unknown join") << "(name='a') xor (name='b')";
    }
    void malformedExpressionsAreRefused()
    {
        QFETCH(QString, expression);
        const Result<RowFilter> filter = RowFilter::parse(expression);
        QVERIFY(!filter);
        // Each malformed text is refused as Refused with a nonempty message, not as some other
        // error kind.
        QVERIFY(filter.error().is(ErrorKind::Refused));
        QVERIFY(!filter.error().text.isEmpty());
    }

    void inputIsCheckedAgainstItsColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("stored");
        // Twenty copies of one wide character fit the 40-byte limit and twenty-one do not, so each
        // counts as two bytes.
        QTest::newRow("name within 40 bytes") << "itemname" << QVariant(QString(20, QChar(0x533A))) << true
                                              << QVariant(QString(20, QChar(0x533A)));
        QTest::newRow("name over 40 bytes") << "itemname" << QVariant(QString(21, QChar(0x533A))) << false << QVariant();
        QTest::newRow("money") << "lastconsume" << QVariant("12.5") << true << QVariant("12.5");
        QTest::newRow("money text") << "lastconsume" << QVariant("12元") << false << QVariant();
        // Empty money text is stored as null, not zero.
        QTest::newRow("empty money is null") << "lastconsume" << QVariant("") << true << QVariant();
        QTest::newRow("whole number") << "persons" << QVariant("8") << true << QVariant(8);
        QTest::newRow("fraction in a whole number") << "persons" << QVariant("1.5") << false << QVariant();
        // 2 to the 32nd power does not fit, so it is refused rather than wrapped.
        QTest::newRow("beyond 32 bits") << "persons" << QVariant("4294967296") << false << QVariant();
        QTest::newRow("flag") << "nobathmny" << QVariant(1) << true << QVariant(1);
        // An absent flag is stored as 0, unlike empty money, which stays null.
        QTest::newRow("empty flag is 0") << "nobathmny" << QVariant() << true << QVariant(0);
        // Amounts stop where both engines still store them exactly.
        QTest::newRow("largest amount") << "lastconsume" << QVariant("99999999999.9999") << true
                                        << QVariant("99999999999.9999");
        QTest::newRow("smallest amount") << "lastconsume" << QVariant("-99999999999.9999") << true
                                         << QVariant("-99999999999.9999");
        // The first whole number past 99999999999.9999 is refused.
        QTest::newRow("beyond the largest") << "lastconsume" << QVariant("100000000000") << false << QVariant();
        QTest::newRow("beyond the smallest") << "lastconsume" << QVariant("-100000000000.0000") << false << QVariant();
        QTest::newRow("far beyond 64 bits") << "lastconsume" << QVariant("123456789012345678901234567890") << false
                                            << QVariant();
        // Codes are kept without the spaces around them, other text as typed.
        QTest::newRow("code trimmed") << "itemcode" << QVariant(" 010 ") << true << QVariant("010");
        // Only codes are trimmed; a name keeps its surrounding spaces.
        QTest::newRow("name as typed") << "itemname" << QVariant(" 区 ") << true << QVariant(" 区 ");
    }
    void inputIsCheckedAgainstItsColumn()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, input);
        QFETCH(bool, accepted);
        QFETCH(QVariant, stored);
        const Result<QVariant> out = ConvertForColumn("csm_iteminfo", field, input);
        QCOMPARE(bool(out), accepted);
        if (accepted) {
            // Nullness is checked first; non-null values are compared as text, so the integer 8
            // matches the text 8.
            QCOMPARE(out->isNull(), stored.isNull());
            if (!stored.isNull())
                QCOMPARE(out->toString(), stored.toString());
        } else {
            QVERIFY(out.error().is(ErrorKind::Refused));
        }
    }

    void theAmountLimitIsNamed()
    {
        const Result<QVariant> out = ConvertForColumn("csm_iteminfo", "lastconsume", "100000000000");
        QVERIFY(!out);
        // The refusal text must name the largest amount allowed.
        QVERIFY2(out.error().text.contains("99999999999.9999"), qPrintable(out.error().text));
    }
};

QTEST_APPLESS_MAIN(RowFilterTest)
#include "test_row_filter.moc"
