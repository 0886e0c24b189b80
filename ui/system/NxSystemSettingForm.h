#pragma once

#include <QString>
#include <QWidget>

// System-parameter page. Whenever it shows the parameter list it reports the installation's
// name (System_Name, or "管理中心" when the list has none) through sendTitleString.
class NxSystemSettingForm : public QWidget
{
    Q_OBJECT
public:
    NxSystemSettingForm();
    ~NxSystemSettingForm() override;

    QString systemName() const { return m_systemName; }

signals:
    void sendTitleString(QString name);

protected:
    QString m_systemName;
};
