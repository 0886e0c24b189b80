/*
 * Validates a typed name on OK: okClicked runs checkName, which stores the name before accepted is
 * emitted, so listeners can already read it through acceptedName.
 */
#include "ui/base/NxSetNameFormCtr.h"

#include "ui/base/BaseMessageDialog.h"
#include "ui/base/NxModal.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/base/NxTipsInfo.h"

#include <QLineEdit>

NxSetNameFormCtr::NxSetNameFormCtr(QLineEdit* nameEdit, QObject* parent)
    : QObject(parent)
    , edit(nameEdit)
{
}

QByteArray NxSetNameFormCtr::getName() const
{
    // The guarded pointer turns null once the field is destroyed; checkName then refuses the empty
    // result.
    return edit ? edit->text().toLocal8Bit() : QByteArray();
}

int NxSetNameFormCtr::checkName()
{
    // The limit counts converted bytes, not characters: 33 two-byte characters make 66 and are
    // refused.
    const QByteArray entered = getName();
    QString refusal;
    if (entered.isEmpty())
        refusal = BaseSetNameDialog::tr("Setting Error!"); // the name dialog's own text and translation
    else if (entered.size() > MaxNameBytes)
        refusal = tr("Name too long! At most %1 bytes.").arg(int(MaxNameBytes));
    if (!refusal.isEmpty()) {
        BaseMessageDialog box(NxTipsInfo::tipsText(), refusal, 1);
        NxModal::exec(box);
        return -1;
    }
    name = entered;
    return 0;
}

void NxSetNameFormCtr::okClicked()
{
    if (checkName() == 0)
        emit accepted();
}

void NxSetNameFormCtr::cancelClicked()
{
    emit rejected();
}
