#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// The terminal removals whose wait ran out, by terminal id, with the name the page showed.
// Every kind's removal is answered through the play-terminal cache's removal-failure notice: a
// late refusal of a removal noted here is told once, naming the terminal, with the server's text
// under it; any other refusal is handed on (`refused`) to the page that shows it. One object for
// the process, on the GUI thread, as the cache is one.
class NxLateRemovals : public QObject
{
    Q_OBJECT
public:
    static NxLateRemovals* instance();

    // The removal of the terminal got no answer in time; `name` as the page shows it.
    void unanswered(int id, const QString& name);
    // A removal of the terminal is sent again: its own answer decides.
    void sending(int id);

    // "The server refused to delete %1."
    static QString refusedText(const QString& name);

signals:
    // A refusal not told here, with the server's text (empty when it sent none).
    void refused(const QString& text);

private:
    NxLateRemovals();
    void onRefused();

    QMap<int, QString> m_unanswered;
};
