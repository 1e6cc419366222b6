#include "core/pinyin.h"

#include <QTest>

class TestPinyin : public QObject {
    Q_OBJECT
private slots:
    void initials_data();
    void initials();
};

void TestPinyin::initials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("name and latin") << QStringLiteral("张三abc") << QStringLiteral("zsabc");
    QTest::newRow("trimmed") << QStringLiteral("  李四  ") << QStringLiteral("ls");
    QTest::newRow("blank") << QStringLiteral("   ") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("inner space and digits kept") << QStringLiteral("VIP 1号房") << QStringLiteral("VIP 1hf");
    QTest::newRow("mixed words") << QStringLiteral("足浴按摩") << QStringLiteral("zyam");
    // First character of each initial and the last character before the next one.
    QTest::newRow("range starts") << QStringLiteral("啊芭擦搭蛾发噶哈击喀拉妈拿哦啪期然撒塌挖昔压匝")
                                  << QStringLiteral("abcdefghjklmnopqrstwxyz");
    QTest::newRow("range ends") << QStringLiteral("澳怖错堕贰咐过祸骏垃络穆诺沤瀑群弱所唾误迅孕座")
                                << QStringLiteral("abcdefghjklmnopqrstwxyz");
    // Rare characters beyond the pinyin-ordered block fall into the open-ended last letter.
    QTest::newRow("level-2 character") << QStringLiteral("亍") << QStringLiteral("z");
    // Full-width signs and other non-Chinese GBK characters sit below the first syllable.
    QTest::newRow("full-width signs give nothing") << QStringLiteral("（茶）") << QStringLiteral("c");
    QTest::newRow("euro sign single byte") << QStringLiteral("€茶") << QStringLiteral("c");
    // Letters past 'y' and ASCII signs are characters of their own; none may swallow the next.
    QTest::newRow("z kept, next kept") << QStringLiteral("zoo") << QStringLiteral("zoo");
    QTest::newRow("z before Chinese") << QStringLiteral("z茶") << QStringLiteral("zc");
    QTest::newRow("braces and tilde") << QStringLiteral("{a|b}~c") << QStringLiteral("{a|b}~c");
}

void TestPinyin::initials()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(GetPinyinCode(text), expected);
}

QTEST_APPLESS_MAIN(TestPinyin)
#include "test_pinyin.moc"
