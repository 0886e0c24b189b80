#include "ui/system/NxSystemSettingForm.h"

NxSystemSettingForm::NxSystemSettingForm()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("NxSystemSettingForm"));
}

NxSystemSettingForm::~NxSystemSettingForm() = default;
