#include "ui/base/NxTableStyle.h"

#include <QApplication>
#include <QTableWidget>
#include <QtTest>

// Row and cell styling of the list tables.
class TestTableStyle : public QObject
{
    Q_OBJECT
private slots:
    void styling();
};

void TestTableStyle::styling()
{
    QTableWidget table(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString("%1,%2").arg(r).arg(c)));

    setTableRowColor(&table, 1, Qt::yellow);
    setTableRowColor(&table, 7, Qt::red); // outside: nothing
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(table.item(1, c)->background().color(), QColor(Qt::yellow));
        QVERIFY(table.item(0, c)->background().style() == Qt::NoBrush);
    }

    table.item(0, 2)->setSelected(true);
    table.item(2, 2)->setSelected(true);
    table.item(2, 1)->setSelected(true);
    setSelectedColumnText(&table, 2, "广播", 17);
    QCOMPARE(table.item(0, 2)->text(), QString::fromUtf8("广播"));
    QCOMPARE(table.item(2, 2)->data(Qt::UserRole).toInt(), 17);
    QCOMPARE(table.item(2, 1)->text(), QString("2,1"));
    QCOMPARE(table.item(1, 2)->text(), QString("1,2"));

    QCOMPARE(pickColor(3, 3, Qt::green, Qt::gray), QColor(Qt::green));
    QCOMPARE(pickColor(3, 4, Qt::green, Qt::gray), QColor(Qt::gray));

    setItemStyle(table.item(0, 0), Qt::AlignCenter, Qt::blue);
    QCOMPARE(table.item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table.item(0, 0)->foreground().color(), QColor(Qt::blue));
}

QTEST_MAIN(TestTableStyle)
#include "tst_tablestyle.moc"
