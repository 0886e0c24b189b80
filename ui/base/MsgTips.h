#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

class QDialog;
class QLabel;
class QWidget;

// One notice box shown over a parent widget, optionally for a limited time.
class MsgTips : public QObject
{
    Q_OBJECT
public:
    MsgTips(QWidget* parent, const QRect& rect);
    ~MsgTips() override;

    // Shows the notice; ms >= 0 hides it after that many milliseconds, a negative ms keeps it up.
    void showTips(int ms);
    void hideTips();
    void setKey(const QString& key);
    void setText(const QString& text);
    // 1 or 2 select the box colours; other values change nothing.
    void setState(int state);
    // Restarts a running hide timer with the last time-out, then sets the text.
    void updateText(const QString& text);

    QString key() const { return tipKey; }
    int isShown() const { return shown; }
    QDialog* box() const { return tipBox.data(); }
    QString text() const;
    void setGeometry(const QRect& rect);

signals:
    void updateMsgTipsGroup();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void stopTimer();

    QString tipKey;
    int shown = 0;
    // The box is a child of the parent widget, which may delete it first.
    QPointer<QDialog> tipBox;
    QLabel* label;
    int timerId = 0;
    int timeout = 0;
};

// A fixed column of notices at the bottom-right corner of a parent, packed from the bottom up.
class MsgTipsGroup : public QObject
{
    Q_OBJECT
public:
    MsgTipsGroup(QWidget* parent, int width, int height, int rightMargin, int topMargin, int bottomMargin);
    ~MsgTipsGroup() override;

    MsgTips* freeTips() const;
    MsgTips* findTips(const QString& key) const;

    int count() const { return tips.size(); }
    MsgTips* tipAt(int slot) const { return tips.value(slot); }
    QRect slotRect(int slot) const { return slotRects.value(slot); }

public slots:
    void slot_updateMsgTipsGroup();

private:
    QVector<MsgTips*> tips;
    QVector<QRect> slotRects;
};
