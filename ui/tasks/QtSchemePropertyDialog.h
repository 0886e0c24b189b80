#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>

#include <functional>
#include <string>

class QtSchemeInfo;

namespace Ui { class SchemePropertyDialog; }

// Takes a scheme's name (not empty, at most 32 characters) and comment (at most 64).
class QtSchemePropertyDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    explicit QtSchemePropertyDialog(QtSchemeInfo* parent);
    ~QtSchemePropertyDialog() override;

    // A new scheme: both fields stay empty.
    void initNew();
    // Sets each field only when its text is not empty.
    void setSchemeText(const QString& name, const QString& comment);
    // Runs once the name check has passed; when it returns false (it has shown its error) the
    // dialog stays open with what was typed.
    void setCommit(const std::function<bool()>& commit) { m_commit = commit; }
    // The fields as local 8-bit text.
    std::string getSchemeName() const;
    std::string getSchemeComment() const;

public slots:
    void submit_btn_click();
    void accept() override;
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QScopedPointer<Ui::SchemePropertyDialog> ui;
    NxDragMove drag;
    std::function<bool()> m_commit;
};
