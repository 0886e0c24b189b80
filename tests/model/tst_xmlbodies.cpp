// XML bodies the server sends, fed through the real link to every reader of XML (scheme SET
// notices, levels, broadcast terminals, plan-task lists): a character reference reads as the
// character it names, U+FFFD for NUL and for no character, and a body nested more than 256
// elements deep is refused unread with one log line, its depth counted in the encoding TinyXML
// reads it in.
#include "common/SimInstallFixture.h"
#include "core/NxClock.h"
#include "core/NxCommandRequest.h"
#include "model/devices/NxBroadcastManage.h"
#include "model/devices/NxLevelListMgr.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxTaskManage.h"
#include "sim/SimMessage.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <mutex>

namespace {

const std::string Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
// Scheme notices carry the bare declaration.
const std::string BareDecl = "<?xml version=\"1.0\"?>";

const int SchemeId = 71;
const int MarkerSchemeId = 72;
const int BroadcastId = 8001;
const int PlanTaskId = 301;

// `inner` nested `levels` elements deep ("<a><a></a></a>").
std::string nested(int levels)
{
    std::string out;
    out.reserve(size_t(levels) * 7);
    for (int i = 0; i < levels; ++i)
        out += "<a>";
    for (int i = 0; i < levels; ++i)
        out += "</a>";
    return out;
}

// The body of each XML path with `name` as the record's name and, inside the record, `inside`.
// Depth of the record itself: 1 for a scheme and a level (the root), 2 for the others.
std::string schemeBody(const std::string& name, const std::string& inside = std::string())
{
    return BareDecl + "<Scheme Id=\"" + std::to_string(SchemeId) + "\" SchemeName=\"" + name +
           "\" Status=\"1\">" + inside + "</Scheme>";
}
std::string levelBody(const std::string& name, const std::string& inside = std::string())
{
    return Decl + "<LevelList><Level id=\"9\" name=\"" + name + "\" lv=\"20\" type=\"5\" />" + inside + "</LevelList>";
}
std::string broadcastBody(const std::string& name, const std::string& inside = std::string())
{
    return Decl + "<BroadcastList><Broadcast id=\"" + std::to_string(BroadcastId) + "\" name=\"" + name + "\">" +
           inside + "</Broadcast></BroadcastList>";
}
std::string planTaskBody(const std::string& name, const std::string& inside = std::string())
{
    return Decl + "<PlanTaskList><PlanTask id=\"" + std::to_string(PlanTaskId) + "\" name=\"" + name +
           "\"><exec /><files /><terminals /><more>" + inside + "</more></PlanTask></PlanTaskList>";
}

// What a record holds in the rows of hostileDepth, for a record `base` elements deep.
enum Inside {
    CommentClosers, // 800 times: 250 elements opened, then a comment holding 250 end tags
    CdataClosers,   // the same with the end tags in a CDATA section
    EmptyAt257,     // nested to 256 deep, then an empty element
    FlatComment,    // a comment holding 300 start tags
    FlatCdata,      // a CDATA section holding 300 start tags
    FlatMarkup,     // a processing instruction and DOCTYPEs, one with an internal subset
};

std::string repeated(const std::string& text, int times)
{
    std::string out;
    out.reserve(text.size() * size_t(times));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string inside(int kind, int base)
{
    switch (kind) {
    case CommentClosers:
        return repeated(repeated("<a>", 250) + "<!--" + repeated("</a>", 250) + "-->", 800);
    case CdataClosers:
        return repeated(repeated("<a>", 250) + "<![CDATA[" + repeated("</a>", 250) + "]]>", 800);
    case EmptyAt257:
        return repeated("<a>", 256 - base) + "<a/>" + repeated("</a>", 256 - base);
    case FlatComment:
        return "<!--" + repeated("<a>", 300) + "-->";
    case FlatCdata:
        return "<![CDATA[" + repeated("<a>", 300) + "]]>";
    default:
        return "<?pi data?><!DOCTYPE a SYSTEM \"a.dtd\"><!DOCTYPE b [ <!ELEMENT b ANY> ]>";
    }
}

// Bodies whose depth depends on the encoding TinyXML chooses, for the readers that let it choose
// (scheme notices, task answers).
enum Encoded {
    ByteOrderMark,     // a byte-order mark (UTF-8), then 301 levels
    DeclaredLatin1,    // declared ISO-8859-1, 301 levels, a byte 0xF0 before each nested start tag
    RepeatedAttribute, // an element that repeats an attribute, which ends TinyXML's reading, then 300 levels
};

// The body of kind `kind` made by `body` (a declaration, the record and `inside` in it), the
// record `base` elements deep.
std::string encoded(int kind, int base, const std::function<std::string(const std::string&)>& body)
{
    const int levels = 301 - base;
    switch (kind) {
    case ByteOrderMark:
        return "\xEF\xBB\xBF" + body(nested(levels));
    case DeclaredLatin1: {
        // Read as UTF-8, each 0xF0 would take the "<a>" after it as its continuation bytes.
        const std::string text = body(repeated("\xF0<a>", levels) + repeated("</a>", levels));
        return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + text.substr(text.find("?>") + 2);
    }
    default:
        return body("<r a=\"1\" a=\"2\">" + nested(300) + "</r>");
    }
}

} // namespace

class TestXmlBodies : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    std::mutex m_lock;
    QString m_broadcastName; // the name of the last broadcast terminal pushed
    int m_marker = 0;

    QString schemeName(int id)
    {
        NxScheme scheme;
        return NxSchemeListMgr::instance()->findScheme(id, 0, scheme) ? QString::fromStdString(scheme.name)
                                                                      : QStringLiteral("<none>");
    }
    static QString levelName()
    {
        NxLevel level;
        return NxLevelListMgr::instance()->getTerminalLevel(level) == 0 ? QString::fromStdString(level.name)
                                                                       : QStringLiteral("<none>");
    }
    QString broadcastName()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_broadcastName;
    }
    QString planTaskName()
    {
        NxPlanManage* plans = fx.center->findManager<NxPlanManage>();
        std::list<NxPlayTask>* list = plans->lockTaskList();
        QString name = QStringLiteral("<none>");
        for (const NxPlayTask& t : list ? *list : std::list<NxPlayTask>()) {
            if (t.id == PlanTaskId)
                name = QString::fromUtf8(t.name);
        }
        if (list)
            plans->unlockTaskList();
        return name;
    }

    // The names the scheme, level, broadcast-terminal and plan-task readers hold.
    QString names()
    {
        return QStringList{schemeName(SchemeId), levelName(), broadcastName(), planTaskName()}.join(" | ");
    }

    static QString everywhere(const QString& name) { return QStringList{name, name, name, name}.join(" | "); }

    // The plan-task list a peer of the console asks for, answered with `body`. Sending and
    // reading an answer of a megabyte or more may take longer than the answer limit in the
    // sanitizer build on a busy machine: the clock stands still meanwhile, so the wait ends with
    // the answer. The clock lives on, since the receive thread may still read it after it is
    // taken out.
    int fetchPlanTasks(const std::string& body)
    {
        fx.answerPlain("PlanTaskList", body);
        static NxManualClock still;
        still.setMs(NxClock::nowMilliseconds());
        NxClock::setInstance(&still);
        const auto restore = qScopeGuard([this] {
            NxClock::setInstance(nullptr);
            fx.clearFaults();
        });
        return fx.center->requestBuilt(215, [](int cseq) {
            return NxCommandRequest().buildSqlConfigQuery(cseq, "PlanTaskList", "select * from plantask");
        });
    }

    // Waits until the console has read everything the server sent before: a scheme notice
    // behind it names the marker scheme.
    // The same name read by the scheme, level, broadcast-terminal and plan-task readers.
    bool readEverywhere(const std::string& name)
    {
        fx.sim.push(SimText::set("", "", schemeBody(name)));
        fx.sim.push(SimText::set("", "", levelBody(name)));
        fx.sim.push(SimText::set("", "", broadcastBody(name)));
        if (!settle() || fetchPlanTasks(planTaskBody(name)) != 0)
            return false;
        return names() == everywhere(QString::fromStdString(name));
    }

    // The one log line of a body refused as too deep, its header matching headerPattern.
    static void expectTooDeep(const QString& headerPattern, const std::string& body)
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^dropped XML body of message " + headerPattern +
                                                              "\\[len = " + QString::number(body.size()) +
                                                              "\\]: nested more than 256 elements deep$"));
    }

    // A request's answer wait starts after this, so it covers its own answer only, never the
    // reading of megabytes pushed before it (slow under the sanitizer on a busy machine). The
    // bound only keeps a lost marker from hanging the test: no deadline of the console's own
    // covers reading pushes.
    bool settle()
    {
        const std::string name = "marker " + std::to_string(++m_marker);
        fx.sim.push(SimText::set("", "", BareDecl + "<Scheme Id=\"" + std::to_string(MarkerSchemeId) +
                                             "\" SchemeName=\"" + name + "\"/>"));
        return QTest::qWaitFor([&] { return schemeName(MarkerSchemeId) == QString::fromStdString(name); }, 120000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
        fx.center->findManager<NxBroadcastManage>()->pushCallback = [this](unsigned, void* record) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_broadcastName = QString::fromStdString(static_cast<NxBroadcast*>(record)->name);
            return 0;
        };
    }

    void cleanupTestCase() { fx.center->findManager<NxBroadcastManage>()->pushCallback = nullptr; }

    void references_data()
    {
        QTest::addColumn<QByteArray>("raw");    // the attribute's text as sent
        QTest::addColumn<QString>("read");      // the name the console holds
        const QString fffd(QChar(0xFFFD));
        QTest::newRow("CJK beside raw UTF-8") << QByteArray("&#x4E2D;&#x6587; raw-\xe4\xb8\xad\xe6\x96\x87")
                                             << QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87 raw-\xe4\xb8\xad\xe6\x96\x87");
        QTest::newRow("bidi override") << QByteArray("bidi &#x202E;x") << QString::fromUtf8("bidi \xe2\x80\xae" "x");
        QTest::newRow("combining mark") << QByteArray("mark e&#x301;") << QString::fromUtf8("mark e\xcc\x81");
        QTest::newRow("decimal, two bytes") << QByteArray("sign &#169;") << QString::fromUtf8("sign \xc2\xa9");
        QTest::newRow("astral, decimal") << QByteArray("face &#128512;") << QString::fromUtf8("face \xf0\x9f\x98\x80");
        QTest::newRow("last code point") << QByteArray("top &#x10FFFF;") << QString::fromUtf8("top \xf4\x8f\xbf\xbf");
        QTest::newRow("NUL") << QByteArray("nul &#0; end") << "nul " + fffd + " end";
        QTest::newRow("no digits") << QByteArray("empty &#x; end") << "empty " + fffd + " end";
        QTest::newRow("surrogate") << QByteArray("half &#xD800; end") << "half " + fffd + " end";
        QTest::newRow("beyond U+10FFFF") << QByteArray("over &#x110000; end") << "over " + fffd + " end";
        QTest::newRow("wraps 64 bits to A") << QByteArray("wrap &#x10000000000000041; end") << "wrap " + fffd + " end";
        QTest::newRow("ASCII and named") << QByteArray("&#65;&#x3C;&amp;&quot;&#x3e;") << QStringLiteral("A<&\">");
    }

    // Each XML path reads the reference as the character it names.
    void references()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, read);
        const std::string name = raw.toStdString();
        fx.sim.push(SimText::set("", "", schemeBody(name)));
        fx.sim.push(SimText::set("", "", levelBody(name)));
        fx.sim.push(SimText::set("", "", broadcastBody(name)));
        QVERIFY(settle());
        QCOMPARE(fetchPlanTasks(planTaskBody(name)), 0);
        QCOMPARE(names(), everywhere(read));
    }

    void depthLimit_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("read");
        QTest::newRow("256 deep") << 256 << true;
        QTest::newRow("257 deep") << 257 << false;
        QTest::newRow("100,001 deep") << 100001 << false;
    }

    // A body nested deeper than 256 elements is refused unread, with one log line per body
    // naming the message and the body's length; at 256 it is read.
    void depthLimit()
    {
        QFETCH(int, depth);
        QFETCH(bool, read);
        const std::string before = "before";
        QVERIFY(readEverywhere(before));

        const std::string name = "deep " + std::to_string(depth);
        // Scheme and level elements are one deep, broadcast terminals two, plan tasks three
        // with the element that holds the nesting.
        const std::vector<std::string> bodies = {schemeBody(name, nested(depth - 1)), levelBody(name, nested(depth - 1)),
                                                 broadcastBody(name, nested(depth - 2)),
                                                 planTaskBody(name, nested(depth - 3))};
        if (!read) {
            for (const std::string& body : bodies)
                expectTooDeep("(SET )?OVP/1.0 .*", body);
        }
        fx.sim.push(SimText::set("", "", bodies[0]));
        fx.sim.push(SimText::set("", "", bodies[1]));
        fx.sim.push(SimText::set("", "", bodies[2]));
        QVERIFY(settle());
        QCOMPARE(fetchPlanTasks(bodies[3]), 0);
        QCOMPARE(names(), everywhere(QString::fromStdString(read ? name : before)));
        QCOMPARE(fx.center->state(), int(NxNetManage::StateOnline));
    }

    void hostileDepth_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("end tags in comments, 200,000 deep") << int(CommentClosers) << false;
        QTest::newRow("end tags in CDATA, 200,000 deep") << int(CdataClosers) << false;
        QTest::newRow("empty element at 257") << int(EmptyAt257) << false;
        QTest::newRow("comment holding 300 start tags") << int(FlatComment) << true;
        QTest::newRow("CDATA holding 300 start tags") << int(FlatCdata) << true;
        QTest::newRow("processing instruction, DOCTYPE") << int(FlatMarkup) << true;
    }

    // Depth is counted as TinyXML reads the body: what a comment, a CDATA section or a DOCTYPE
    // holds opens and closes nothing, and an empty element is a level. A body deeper than 256
    // is refused with one log line and the next notice is read; a flat one is read.
    void hostileDepth()
    {
        QFETCH(int, kind);
        QFETCH(bool, read);
        const std::string before = "before";
        QVERIFY(readEverywhere(before));

        const std::string name = "hostile " + std::to_string(kind);
        const std::vector<std::string> bodies = {schemeBody(name, inside(kind, 1)), levelBody(name, inside(kind, 1)),
                                                 broadcastBody(name, inside(kind, 2)),
                                                 planTaskBody(name, inside(kind, 3))};
        // The level body is sent again as the rows of a SqlConfig SET to each list reader.
        const char* const subtypes[] = {"LevelList", "BroadcastList", "PlanTaskList"};
        if (!read) {
            for (const std::string& body : bodies)
                expectTooDeep("(SET )?OVP/1.0 .*", body);
            for (const char* subtype : subtypes)
                expectTooDeep("SET OVP/1.0  Packet-Type:SqlConfig  Packet-Subtype:" + QString(subtype) + "  .*",
                              bodies[1]);
        }
        fx.sim.push(SimText::set("", "", bodies[0]));
        fx.sim.push(SimText::set("", "", bodies[1]));
        fx.sim.push(SimText::set("", "", bodies[2]));
        for (const char* subtype : subtypes)
            fx.sim.push(SimText::set("SqlConfig", subtype, bodies[1]));
        QVERIFY(settle());
        QCOMPARE(fetchPlanTasks(bodies[3]), 0);
        QCOMPARE(names(), everywhere(QString::fromStdString(read ? name : before)));
        QCOMPARE(fx.center->state(), int(NxNetManage::StateOnline));
    }

    void encodings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("byte-order mark, 301 deep") << int(ByteOrderMark) << false;
        QTest::newRow("declared ISO-8859-1, 0xF0 before each tag") << int(DeclaredLatin1) << false;
        QTest::newRow("repeated attribute, then 300 deep") << int(RepeatedAttribute) << true;
    }

    // The scheme notice and the task answers let TinyXML choose the encoding, and their depth is
    // counted in the one it chooses: a byte-order mark means UTF-8, a declared ISO-8859-1 is read
    // a byte at a time, and the count stops where TinyXML stops (a repeated attribute), so a body
    // whose deep part TinyXML never reaches is read.
    void encodings()
    {
        QFETCH(int, kind);
        QFETCH(bool, read);
        const std::string before = "before";
        QVERIFY(readEverywhere(before));

        const std::string name = "encoded " + std::to_string(kind);
        const std::string scheme = encoded(kind, 1, [&](const std::string& in) { return schemeBody(name, in); });
        const std::string tasks = encoded(kind, 3, [&](const std::string& in) { return planTaskBody(name, in); });
        if (!read) {
            expectTooDeep("SET OVP/1.0 .*", scheme);
            expectTooDeep("OVP/1.0 .*", tasks);
        }
        fx.sim.push(SimText::set("", "", scheme));
        QVERIFY(settle());
        QCOMPARE(fetchPlanTasks(tasks), 0);
        const QString expected = QString::fromStdString(read ? name : before);
        QCOMPARE(schemeName(SchemeId) + " | " + planTaskName(), expected + " | " + expected);
        QCOMPARE(fx.center->state(), int(NxNetManage::StateOnline));
    }
};

QTEST_GUILESS_MAIN(TestXmlBodies)
#include "tst_xmlbodies.moc"
