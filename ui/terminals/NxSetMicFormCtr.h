#pragma once

#include <QScopedPointer>
#include <QWidget>

namespace Ui { class fSetMicForm; }

// A microphone's volume setting: the volume can be changed only while its check box is ticked.
class NxSetMicFormCtr : public QWidget
{
    Q_OBJECT
public:
    explicit NxSetMicFormCtr(QWidget* parent = nullptr);
    ~NxSetMicFormCtr() override;

public slots:
    void isSetVolumnClicked();

private:
    QScopedPointer<Ui::fSetMicForm> ui;
};
