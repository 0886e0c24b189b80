#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QLineEdit;

// Controls a name field with an OK and a Cancel action: OK takes a name that is not empty and
// at most 64 bytes in local 8-bit text (the form the device model stores names in), or shows
// why it refused it and leaves the field as it was.
class NxSetNameFormCtr : public QObject
{
    Q_OBJECT
public:
    enum { MaxNameBytes = 64 };

    // The field is not owned.
    explicit NxSetNameFormCtr(QLineEdit* nameEdit, QObject* parent = nullptr);

    // The field's text as local 8-bit text; empty without a field.
    QByteArray getName() const;
    // The last accepted name.
    QByteArray acceptedName() const { return name; }

    // 0 and the name stored when it is acceptable; otherwise a message box and -1.
    int checkName();

signals:
    void accepted();
    void rejected();

public slots:
    void okClicked();
    void cancelClicked();

private:
    QPointer<QLineEdit> edit;
    QByteArray name;
};
