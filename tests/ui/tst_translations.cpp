// Every text the console hands to tr() or translate() (code and forms) has a finished Chinese
// translation: lupdate scans the sources into a temporary file at test time, and each text it
// finds must be finished in resources/translate/zh.ts and translated by the built zh.qm. The
// texts looked up under a context known only at run time, which lupdate cannot see, are checked
// the same way from a fixed list.

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Entry
{
    QString context;
    QString source;
    QString type; // the translation's type attribute ("unfinished", "vanished", ...), "" when finished
    QString translation;
};

QList<Entry> readTs(const QString& path, QString* error)
{
    QList<Entry> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return out;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entry = Entry{context, QString(), QString(), QString()};
        } else if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText();
            out << entry;
        }
    }
    if (xml.hasError())
        *error = path + ": " + xml.errorString();
    return out;
}

// "context\nsource" of every form's own window title: Designer's "Form" or "Dialog" of a
// widget that is embedded or frameless, so no screen shows it.
QSet<QString> formWindowTitles(const QString& formsDir)
{
    QSet<QString> out;
    for (const QString& name : QDir(formsDir).entryList({"*.ui"}, QDir::Files)) {
        QFile file(formsDir + "/" + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        QString cls;
        int widgetDepth = 0;
        bool inTitle = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("widget"))
                --widgetDepth;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("class") && cls.isEmpty() && widgetDepth == 0) {
                cls = xml.readElementText();
            } else if (xml.name() == QLatin1String("widget")) {
                ++widgetDepth;
            } else if (xml.name() == QLatin1String("property")) {
                inTitle = widgetDepth == 1 && xml.attributes().value(QLatin1String("name")) == QLatin1String("windowTitle");
            } else if (xml.name() == QLatin1String("string") && inTitle) {
                out.insert(cls + "\n" + xml.readElementText());
                inTitle = false;
            }
        }
    }
    return out;
}

// A text that already holds Chinese, or holds no letter at all ("0/0", "..."), is shown as it is.
bool needsNoTranslation(const QString& text)
{
    bool letter = false;
    for (const QChar c : text) {
        if ((c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF))
            return true;
        letter = letter || c.isLetter();
    }
    return !letter;
}

// Why a text has no finished translation ("" when it has one): missing from zh.ts, marked there,
// empty there, or missing from the built zh.qm.
QString translationFault(const QHash<QString, Entry>& zh, const QTranslator& qm, const QString& context,
                         const QString& source)
{
    const auto it = zh.constFind(context + "\n" + source);
    if (it == zh.constEnd())
        return "not in zh.ts";
    if (!it->type.isEmpty())
        return "marked " + it->type + " in zh.ts";
    if (it->translation.isEmpty())
        return "empty in zh.ts";
    if (qm.translate(context.toUtf8().constData(), source.toUtf8().constData()).isEmpty())
        return "not in the built zh.qm";
    return QString();
}

QHash<QString, Entry> readZh(const QString& src, QString* error)
{
    QHash<QString, Entry> zh;
    for (const Entry& e : readTs(src + "/resources/translate/zh.ts", error))
        zh.insert(e.context + "\n" + e.source, e);
    return zh;
}

// Texts looked up under a context that the code names only at run time, so lupdate never finds
// them: the shared frames translate in the context of the page or dialog being shown
// (metaObject()->className()), and the cell-text helpers in the context their caller or a
// variable names.
struct RuntimeText
{
    const char* context;
    const char* source;
};

const RuntimeText runtimeTexts[] = {
    // The log pages' connect error, and the log texts' fallback.
    {"NxTalkLogInfoForm", "Talkback log server connect error!"},
    {"NxTermLogInfoForm", "Talkback log server connect error!"},
    {"NxUserLogInfoForm", "Talkback log server connect error!"},
    {"NxTalkRecordForm", "Talkback log server connect error!"},
    {"NxTalkLogInfoForm", "Unknown"},
    {"NxTalkRecordForm", "Unknown"},
    // The group pages' button and tips, and their editors' refusal.
    {"NxMicGroupInfoForm", "Edit"},
    {"NxMicGroupInfoForm", "Setting Error!"},
    {"NxMicGroupInfoForm", "Add Error!"},
    {"NxMicGroupInfoForm", "Edit Error!"},
    {"NxMicGroupInfoForm", "Delete Error!"},
    {"NxRegionMgrForm", "Edit"},
    {"NxRegionMgrForm", "Setting Error!"},
    {"NxRegionMgrForm", "Add Error!"},
    {"NxRegionMgrForm", "Edit Error!"},
    {"NxRegionMgrForm", "Delete Error!"},
    {"NxMicGroupInfoForm", "The server refused to add \"%1\"."},
    {"NxMicGroupInfoForm", "The server refused the change of \"%1\"."},
    {"NxMicGroupInfoForm", "The server refused to delete \"%1\"."},
    {"NxRegionMgrForm", "The server refused to add \"%1\"."},
    {"NxRegionMgrForm", "The server refused the change of \"%1\"."},
    {"NxRegionMgrForm", "The server refused to delete \"%1\"."},
    {"NxMicGroupEditDialog", "The name cannot be empty!"},
    {"NxRegionEditDialog", "The name cannot be empty!"},
    // The microphone states, marked in the call-microphone page's context, shown also by the
    // LED-microphone page in its own.
    {"NxD54InfoForm", "Login Out"},
    {"NxD54InfoForm", "Idle"},
    {"NxD54InfoForm", "Sound Source Broadcast"},
    {"NxD54InfoForm", "Mic Broadcast"},
    {"NxD54InfoForm", "Ring By Call"},
    {"NxD54InfoForm", "Talking"},
    {"NxD54InfoForm", "Monitor"},
    {"NxD54InfoForm", "EmergencyBroadcast"},
    // The play-terminal type names, translated under a context held in a constant.
    {"NxPlayerInfoForm", "PRTerm"},
    {"NxPlayerInfoForm", "IPTerm"},
    {"NxPlayerInfoForm", "KRTSTerm"},
    {"NxPlayerInfoForm", "KRTTerm"},
    {"NxPlayerInfoForm", "CLTerm"},
    {"NxPlayerInfoForm", "01Term"},
};

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyTextIsTranslated()
    {
        const QString src = qEnvironmentVariable("NX_SOURCE_DIR");
        const QString bin = qEnvironmentVariable("NX_BINARY_DIR");
        QVERIFY2(!src.isEmpty() && !bin.isEmpty(), "NX_SOURCE_DIR and NX_BINARY_DIR are not set");
        const QString lupdate = QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/lupdate";
        QVERIFY2(QFile::exists(lupdate), qPrintable("no lupdate at " + lupdate));

        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString scanned = tmp.path() + "/scanned.ts";
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(lupdate, {"-silent", "-locations", "none", src + "/core", src + "/model", src + "/ui",
                            src + "/forms", "-ts", scanned});
        QVERIFY2(run.waitForFinished(60000), "lupdate did not finish within 60 s");
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 run.readAll().constData());

        QString error;
        const QList<Entry> found = readTs(scanned, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(found.size() > 100, qPrintable(QString("lupdate found only %1 texts").arg(found.size())));
        const QHash<QString, Entry> zh = readZh(src, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTranslator qm;
        QVERIFY2(qm.load(bin + "/translate/zh.qm"), "the built translate/zh.qm does not load");
        const QSet<QString> titles = formWindowTitles(src + "/forms");

        QStringList missing;
        for (const Entry& e : found) {
            const QString key = e.context + "\n" + e.source;
            if (needsNoTranslation(e.source) || titles.contains(key))
                continue;
            const QString fault = translationFault(zh, qm, e.context, e.source);
            if (!fault.isEmpty())
                missing << QString("%1: \"%2\" %3").arg(e.context, e.source, fault);
        }
        QVERIFY2(missing.isEmpty(), qPrintable("texts without a finished translation:\n" + missing.join("\n")));
    }

    // The texts lupdate cannot find, from the fixed list above, are finished in zh.ts and zh.qm.
    // That each page looks them up in the context listed here, the page tests check: they build
    // the pages under zh.qm and compare what they draw with the Chinese texts.
    void runtimeContextTexts_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        for (const RuntimeText& t : runtimeTexts)
            QTest::addRow("%s: %s", t.context, t.source) << QString(t.context) << QString(t.source);
    }

    void runtimeContextTexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        const QString src = qEnvironmentVariable("NX_SOURCE_DIR");
        const QString bin = qEnvironmentVariable("NX_BINARY_DIR");
        QVERIFY2(!src.isEmpty() && !bin.isEmpty(), "NX_SOURCE_DIR and NX_BINARY_DIR are not set");
        QString error;
        const QHash<QString, Entry> zh = readZh(src, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTranslator qm;
        QVERIFY2(qm.load(bin + "/translate/zh.qm"), "the built translate/zh.qm does not load");
        const QString fault = translationFault(zh, qm, context, source);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
