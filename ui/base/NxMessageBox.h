#pragma once

#include "ui/base/NxBaseDialog.h"

#include <QScopedPointer>

namespace Ui { class MessageBox; }

// Older message box on the image-header dialog frame; one box, made on first use, serves every
// call of showMessage.
class NxMessageBox : public NxBaseDialog
{
    Q_OBJECT
public:
    NxMessageBox();
    ~NxMessageBox() override;

    // Shows text under caption title, modally: type 1 offers "确定" alone, any other type
    // "确定" and "取消". Returns 1 for 确定, 0 otherwise.
    static int showMessage(const QString& title, const QString& text, int type = 1);
    // The shared box, null before the first showMessage.
    static NxMessageBox* sharedBox();

    void setMessage(const QString& title, const QString& text, int type);

private:
    QScopedPointer<Ui::MessageBox> form;
};
