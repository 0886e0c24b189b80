#pragma once

#include <QObject>
#include <QStringList>

#include <string>

class QTableWidget;

// Gives a task editor's media table or play-list table its look and appends play-list rows.
class NxMediaTableCtrl : public QObject
{
    Q_OBJECT

public:
    NxMediaTableCtrl();
    ~NxMediaTableCtrl() override;

    // Mode 1: "Media Name"; 2: "Media Name", "File Size"; any other: name, duration and size.
    void setHeaderMode(QTableWidget* table, int mode);
    void setHeaderLabels(QTableWidget* table, const QStringList& labels);
    // Appends a row with the name (local 8-bit) and the MP3 icon in column 0.
    void addMediaRow(std::string name);

    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table = nullptr;
};
