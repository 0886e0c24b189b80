#ifndef NXTABLESTYLE_H
#define NXTABLESTYLE_H

#include <QColor>

class QTableWidget;
class QTableWidgetItem;

// Row and cell styling shared by the list pages.

void setTableRowColor(QTableWidget *table, int row, const QColor &color);
// Every selected item of the column gets the text (locale codec) and the id in role 256.
void setSelectedColumnText(QTableWidget *table, int column, const char *text, int id);
// The first colour when a equals b, else the second.
QColor pickColor(int a, int b, const QColor &ifEqual, const QColor &ifNot);
void setItemStyle(QTableWidgetItem *item, int alignment, const QColor &color);

#endif
