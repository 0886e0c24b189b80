#pragma once

#include <QObject>
#include <QString>

// Translation context of the texts many screens share; never instantiated.
class NxTipsInfo : public QObject
{
    Q_OBJECT
public:
    enum { TipCount = 35 };
    // The English source texts, in their fixed order.
    static const char* const sourceTexts[TipCount];

    static QString tipsText();
    static QString deleteRecordText();
    static QString noPermissionText();
    static QString deleteFailedText();
    static QString removeOfflineOnlyText();
    static QString deleteMediaText();
    static QString illegalNameText();
    static QString speakerCheckBusyText();
    static QString idText();
    static QString nameText();
    static QString statusText();
    static QString ipText();
    static QString codeText();
    static QString isPptText();
    static QString isAecText();
    static QString setNameText();

private:
    NxTipsInfo() = delete;
};
