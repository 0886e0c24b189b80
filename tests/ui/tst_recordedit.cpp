// The one edit path every dialog and row action sends through: the operator's change is what a
// widget changed from what it showed, merged over the server's record as it stands when sent; a
// field both changed is asked (again, when it changed under the question, read again where no
// notice keeps the record current); a failed read again sends only on the operator's word; an
// unanswered send is settled by its late answer or by what the server shows.

#include "common/ModalScript.h"
#include "ui/base/NxRecordEdit.h"

#include <QApplication>
#include <QtTest>
#include <limits>
#include <random>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

struct Rec
{
    int id = 1;
    std::string name = "Hall";
    int volume = 50;
    std::vector<int> members{1, 2, 3};
    bool operator==(const Rec& o) const
    {
        return id == o.id && name == o.name && volume == o.volume && members == o.members;
    }
};

// A server of one record the edit takes and sends to; what it was sent is kept.
struct Server
{
    Rec held;
    NxEdit::Read read = NxEdit::Holds;
    QList<Rec> sent;
    QList<int> results;   // what each send answers, then 0
    int cseq = 100;
    // For a record no notice keeps current: the console's copy from its last read, and whether
    // the next reads fail.
    Rec copy;
    bool readFails = false;
    int reads = 0;
};

// The record is read again from the server (no notice keeps the console's copy current).
void readAgainFrom(NxRecordEdit<Rec>& edit, Server& server)
{
    server.copy = server.held;
    edit.setCurrent([&server](Rec& out) {
        out = server.copy;
        return NxEdit::Holds;
    });
    edit.setReadAgain([&server](Rec& out) {
        ++server.reads;
        if (!server.readFails)
            server.copy = server.held;
        out = server.copy;
        return server.readFails ? NxEdit::Unread : NxEdit::Holds;
    });
}

// The server's records of one kind, for the finder of what an add made.
struct Records
{
    std::vector<std::pair<int, Rec>> list;
    NxRecordEdit<Rec>::Listed listed() const { return list; }
};

// Counts the comparisons of a member merge.
struct Counted
{
    int value = 0;
    static long long comparisons;
    bool operator<(const Counted& o) const
    {
        ++comparisons;
        return value < o.value;
    }
    bool operator==(const Counted& o) const
    {
        ++comparisons;
        return value == o.value;
    }
};
long long Counted::comparisons = 0;

void describe(NxRecordEdit<Rec>& edit, Server& server, bool ordered = false)
{
    edit.field(QStringLiteral("Name"), &Rec::name);
    edit.field(QStringLiteral("Volume"), &Rec::volume);
    edit.members(
        QStringLiteral("Members"), [](const Rec& r) { return r.members; },
        [](Rec& r, const std::vector<int>& m) { r.members = m; },
        [](const std::vector<int>& m) { return NxRecordEdit<Rec>::valueText(m); }, ordered);
    edit.setName([](const Rec& r) { return QString::fromStdString(r.name); });
    edit.setRefusedText(QStringLiteral("Setting Error!"));
    edit.setCurrent([&server](Rec& out) {
        if (server.read != NxEdit::Deleted)
            out = server.held;
        return server.read;
    });
    edit.setSend([&server](Rec& r, int* cseq) {
        server.sent << r;
        *cseq = ++server.cseq;
        const int result = server.results.isEmpty() ? 0 : server.results.takeFirst();
        if (result == 0)
            server.held = r;
        return result;
    });
}

// A member id that counts the comparisons made of it, for the cost of the member merge.
struct CountedId
{
    int id = 0;
    static long long compared;
    bool operator<(const CountedId& o) const
    {
        ++compared;
        return id < o.id;
    }
    bool operator==(const CountedId& o) const
    {
        ++compared;
        return id == o.id;
    }
};
long long CountedId::compared = 0;

const QString noAnswer = QStringLiteral(
    "No answer came in time. The change may have been made: the page shows what the server holds now.");
const QString unreadQuestion =
    QStringLiteral("The server's record could not be read again: changes another console made since this console "
                   "last read it would be replaced. Send anyway?");

} // namespace

class TestRecordEdit : public QObject
{
    Q_OBJECT

private slots:
    void oneField_data();
    void oneField();
    void aValueTheWidgetCouldNotShowStaysTheServers();
    void pushUnderTheQuestionIsAskedAgain_data();
    void pushUnderTheQuestionIsAskedAgain();
    void cancelledQuestionSendsNothing();
    void failedReadMergesOverTheHeldRecord_data();
    void failedReadMergesOverTheHeldRecord();
    void failedReadAsksTheOperator_data();
    void failedReadAsksTheOperator();
    void afterAnAnsweredSendTheConsoleHoldsWhatItSent();
    void unansweredChange_data();
    void unansweredChange();
    void lateRefusalNamesWhatWasSent();
    void unansweredChangeInTheServersForm_data();
    void unansweredChangeInTheServersForm();
    void unansweredWithoutRereadIsToldUnknown();
    void sendUnchanged_data();
    void sendUnchanged();
    void unansweredAddIsNotSentAgainUnasked_data();
    void unansweredAddIsNotSentAgainUnasked();
    void lateAddSuccessWithoutItsRecordSaysSo();
    void theOneFinderOfAnAddsRecord_data();
    void theOneFinderOfAnAddsRecord();
    void commitAndAct_data();
    void commitAndAct();
    void memberLists_data();
    void memberLists();
    void memberMergeCostGrowsAsNLogN_data();
    void memberMergeCostGrowsAsNLogN();
    void memberMergeIsNLogN();
    void idMergeAgreesWithTheComparedMerge_data();
    void idMergeAgreesWithTheComparedMerge();
};

void TestRecordEdit::oneField_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("mine");
    QTest::addColumn<int>("sentVolume");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("sends");

    QTest::newRow("nobody changed it") << 50 << 50 << 50 << false << false;
    QTest::newRow("the server changed it") << 55 << 50 << 55 << false << false;
    QTest::newRow("the operator changed it") << 50 << 70 << 70 << false << true;
    QTest::newRow("both, to the same value") << 70 << 70 << 70 << false << false;
    QTest::newRow("both, to different values") << 55 << 70 << 70 << true << true;
}

void TestRecordEdit::oneField()
{
    QFETCH(int, server);
    QFETCH(int, mine);
    QFETCH(int, sentVolume);
    QFETCH(bool, asked);
    QFETCH(bool, sends);

    ModalScript modal;
    Server peer;
    peer.held.volume = server;
    // Another console renamed the record meanwhile: its name stays whatever the volume does.
    peer.held.name = "Lobby";
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    Rec typed;
    typed.volume = mine;
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    QCOMPARE(modal.texts(), asked ? QStringList{QStringLiteral(
                                        "Volume was changed on the server meanwhile to \"55\". Replace it with \"70\"?")}
                                  : QStringList());
    QCOMPARE(peer.sent.size(), sends ? 1 : 0);
    if (sends) {
        QCOMPARE(peer.sent.first().volume, sentVolume);
        QCOMPARE(peer.sent.first().name, std::string("Lobby"));
    }
}

void TestRecordEdit::aValueTheWidgetCouldNotShowStaysTheServers()
{
    // The record holds a volume the widget cannot show (it shows 0); the operator renames only.
    ModalScript modal;
    Server peer;
    peer.held.volume = 7;
    peer.held.name = "Hall";
    Rec base = peer.held;
    NxRecordEdit<Rec> edit(base);
    describe(edit, peer);
    Rec shown = base;
    shown.volume = 0;
    edit.opened(shown);
    // Meanwhile another console sets the volume to 9.
    peer.held.volume = 9;
    Rec typed = shown;
    typed.name = "Lobby";
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    QCOMPARE(modal.count(), 0);
    QCOMPARE(peer.sent.size(), 1);
    QCOMPARE(peer.sent.first().name, std::string("Lobby"));
    QCOMPARE(peer.sent.first().volume, 9);
}

// While the first question is open the other console saves the name Z and a new volume. Where
// no notice keeps the record current only the server's stored record changes, and the edit reads
// it again by itself when the question is answered.
void TestRecordEdit::pushUnderTheQuestionIsAskedAgain_data()
{
    QTest::addColumn<bool>("readAgain");
    QTest::newRow("a cache kept current by notices") << false;
    QTest::newRow("read again, no notice") << true;
}

void TestRecordEdit::pushUnderTheQuestionIsAskedAgain()
{
    QFETCH(bool, readAgain);

    ModalScript modal;
    Server peer;
    peer.held.name = "X";
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    if (readAgain)
        readAgainFrom(edit, peer);
    modal.onBox = [&peer](BaseMessageDialog*) {
        if (peer.held.name == "X") {
            peer.held.name = "Z";
            peer.held.volume = 65;
        }
    };
    Rec typed;
    typed.name = "Mine";
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    QCOMPARE(modal.texts(),
             (QStringList{QStringLiteral("Name was changed on the server meanwhile to \"X\". Replace it with \"Mine\"?"),
                          QStringLiteral("Name was changed on the server meanwhile to \"Z\". Replace it with \"Mine\"?")}));
    QCOMPARE(peer.reads, readAgain ? 3 : 0);
    QCOMPARE(peer.sent.size(), 1);
    QCOMPARE(peer.sent.first().name, std::string("Mine"));
    QCOMPARE(peer.sent.first().volume, 65);
}

void TestRecordEdit::cancelledQuestionSendsNothing()
{
    ModalScript modal;
    modal.boxAnswer = 0;
    Server peer;
    peer.held.name = "X";
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    Rec typed;
    typed.name = "Mine";
    QCOMPARE(edit.submit(typed), NxEdit::Kept);
    QCOMPARE(modal.count(), 1);
    QVERIFY(peer.sent.isEmpty());
}

void TestRecordEdit::failedReadMergesOverTheHeldRecord_data()
{
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("sends");

    QTest::newRow("read refused or late, sent on the operator's word")
        << int(NxEdit::Unread) << int(NxEdit::Done) << QStringList{unreadQuestion} << 1;
    QTest::newRow("the list read again is without it")
        << int(NxEdit::Deleted) << int(NxEdit::Gone)
        << QStringList{QStringLiteral("This record was deleted on the server meanwhile. Nothing was sent for it.")} << 0;
}

void TestRecordEdit::failedReadMergesOverTheHeldRecord()
{
    QFETCH(int, read);
    QFETCH(int, outcome);
    QFETCH(QStringList, texts);
    QFETCH(int, sends);

    ModalScript modal;
    Server peer;
    peer.held.volume = 60;   // the console's copy holds another console's volume
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    edit.setReadAgain([&peer, read](Rec& out) {
        out = peer.held;
        return NxEdit::Read(read);
    });
    Rec typed;
    typed.name = "Lobby";
    QCOMPARE(int(edit.submit(typed)), outcome);
    QCOMPARE(modal.texts(), texts);
    QCOMPARE(peer.sent.size(), sends);
    if (sends) {
        QCOMPARE(peer.sent.first().name, std::string("Lobby"));
        QCOMPARE(peer.sent.first().volume, 60);
    }
}

// A read again that fails neither blocks the OK nor sends blindly: the operator is asked, and
// only Yes sends, over the copy held.
void TestRecordEdit::failedReadAsksTheOperator_data()
{
    QTest::addColumn<bool>("typesAName");
    QTest::addColumn<bool>("failsUnderTheQuestion");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("sends");

    const QString conflict =
        QStringLiteral("Name was changed on the server meanwhile to \"X\". Replace it with \"Mine\"?");
    QTest::newRow("No keeps the dialog") << true << false << 0 << int(NxEdit::Kept) << QStringList{unreadQuestion} << 0;
    QTest::newRow("Yes sends") << true << false << 1 << int(NxEdit::Done) << QStringList{unreadQuestion} << 1;
    QTest::newRow("nothing changed: nothing asked") << false << false << 1 << int(NxEdit::Done) << QStringList() << 0;
    QTest::newRow("the read after a question fails")
        << true << true << 1 << int(NxEdit::Done) << QStringList{conflict, unreadQuestion} << 1;
}

void TestRecordEdit::failedReadAsksTheOperator()
{
    QFETCH(bool, typesAName);
    QFETCH(bool, failsUnderTheQuestion);
    QFETCH(int, answer);
    QFETCH(int, outcome);
    QFETCH(QStringList, texts);
    QFETCH(int, sends);

    ModalScript modal;
    modal.boxAnswer = answer;
    Server peer;
    // The console's copy holds another console's volume (and, where the read fails under a
    // question, its name); the server then takes a newer volume, which only a read that works
    // brings.
    peer.held.volume = 60;
    if (failsUnderTheQuestion)
        peer.held.name = "X";
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    readAgainFrom(edit, peer);
    peer.held.volume = 80;
    if (failsUnderTheQuestion)
        modal.onBox = [&peer](BaseMessageDialog*) { peer.readFails = true; };
    else
        peer.readFails = true;
    Rec typed;
    if (typesAName)
        typed.name = "Mine";
    QCOMPARE(int(edit.submit(typed)), outcome);
    QCOMPARE(modal.texts(), texts);
    QCOMPARE(peer.sent.size(), sends);
    if (sends) {
        QCOMPARE(peer.sent.first().name, std::string("Mine"));
        QCOMPARE(peer.sent.first().volume, failsUnderTheQuestion ? 80 : 60);
    }
}

// The edit lives across OKs. Its first send was answered, but no notice brought it to the
// console's copy: a second OK whose read fails merges over what this console sent, and asks
// nothing about its own change.
void TestRecordEdit::afterAnAnsweredSendTheConsoleHoldsWhatItSent()
{
    ModalScript modal;
    Server peer;
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    readAgainFrom(edit, peer);
    Rec typed;
    typed.name = "Lobby";
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    peer.readFails = true;
    peer.copy = Rec{};   // what the console read before its change
    typed.name = "Foyer";
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    QCOMPARE(modal.texts(), QStringList{unreadQuestion});
    QCOMPARE(peer.sent.size(), 2);
    QCOMPARE(peer.sent.last().name, std::string("Foyer"));
}

void TestRecordEdit::unansweredChange_data()
{
    QTest::addColumn<int>("late");       // -1 none
    QTest::addColumn<bool>("serverHolds");
    QTest::addColumn<int>("sendsAtSecondOk");
    QTest::addColumn<QString>("told");

    QTest::newRow("no answer yet, the server shows it made") << -1 << true << 0 << QString();
    QTest::newRow("no answer yet, the server does not show it") << -1 << false << 1 << QString();
    QTest::newRow("late success") << 0 << false << 0 << QString();
    QTest::newRow("late refusal") << 1 << false << 1
                                  << QStringLiteral("The server refused the change of \"Lobby\" after all. OK sends it again.");
}

void TestRecordEdit::unansweredChange()
{
    QFETCH(int, late);
    QFETCH(bool, serverHolds);
    QFETCH(int, sendsAtSecondOk);
    QFETCH(QString, told);

    ModalScript modal;
    Server peer;
    peer.results << NxUnanswered::NoAnswer;
    int reread = 0;
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    edit.setReread([&reread] { ++reread; });
    Rec typed;
    typed.name = "Lobby";
    QCOMPARE(edit.submit(typed), NxEdit::Kept);
    QCOMPARE(modal.texts(), QStringList{noAnswer});
    QCOMPARE(reread, 1);
    QVERIFY(edit.unanswered());
    if (serverHolds)
        peer.held = peer.sent.first();
    if (late >= 0)
        edit.lateAnswer(peer.cseq, late);
    QCOMPARE(edit.unanswered(), late < 0);
    QCOMPARE(modal.texts().mid(1), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    QCOMPARE(peer.sent.size(), 1 + sendsAtSecondOk);
}

// The late refusal names the name this operator sent, though another console renamed the record
// meanwhile; the next OK asks over that console's name and sends.
void TestRecordEdit::lateRefusalNamesWhatWasSent()
{
    ModalScript modal;
    Server peer;
    peer.results << NxUnanswered::NoAnswer;
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    edit.setReread([] {});
    Rec typed;
    typed.name = "Mine";
    QCOMPARE(edit.submit(typed), NxEdit::Kept);
    peer.held.name = "Other";
    edit.lateAnswer(peer.cseq, 1);
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    QCOMPARE(modal.texts().mid(1),
             (QStringList{
                 QStringLiteral("The server refused the change of \"Mine\" after all. OK sends it again."),
                 QStringLiteral("Name was changed on the server meanwhile to \"Other\". Replace it with \"Mine\"?")}));
    QCOMPARE(peer.sent.size(), 2);
    QCOMPARE(peer.sent.last().name, std::string("Mine"));
}

// An unanswered change is settled as an add is: the server's record holding every field the
// operator changed, in the server's form, is the change made, whatever another console did to
// the other fields meanwhile.
void TestRecordEdit::unansweredChangeInTheServersForm_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("sendsAtSecondOk");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("the name without its trailing blank") << QStringLiteral("Lobby") << 0 << QStringList();
    QTest::newRow("another name")
        << QStringLiteral("Foyer") << 1
        << QStringList{QStringLiteral("Name was changed on the server meanwhile to \"Foyer\". Replace it with \"Lobby \"?")};
}

void TestRecordEdit::unansweredChangeInTheServersForm()
{
    QFETCH(QString, stored);
    QFETCH(int, sendsAtSecondOk);
    QFETCH(QStringList, texts);

    ModalScript modal;
    Server peer;
    peer.results << NxUnanswered::NoAnswer;
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    edit.setReread([] {});
    Rec typed;
    typed.name = "Lobby ";
    QCOMPARE(edit.submit(typed), NxEdit::Kept);
    peer.held.name = stored.toStdString();
    peer.held.volume = 70;
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    QCOMPARE(modal.texts().mid(1), texts);
    QCOMPARE(peer.sent.size(), 1 + sendsAtSecondOk);
    QCOMPARE(edit.unanswered(), false);
}

// No page shows the record (a microphone's key rows): the time-out says only that the change
// may have been made.
void TestRecordEdit::unansweredWithoutRereadIsToldUnknown()
{
    ModalScript modal;
    Server peer;
    peer.results << NxUnanswered::NoAnswer;
    NxRecordEdit<Rec> edit(Rec{});
    describe(edit, peer);
    Rec typed;
    typed.name = "Lobby";
    QCOMPARE(edit.submit(typed), NxEdit::Kept);
    QCOMPARE(modal.texts(), QStringList{QStringLiteral("No answer came in time. The change may have been made.")});
    QVERIFY(edit.unanswered());
}

// A record the dialog's flow sends on every OK: an OK that changes nothing sends it once while
// the server holds it as opened; not over another console's change, nor over a record that could
// not be read, and not a second time.
void TestRecordEdit::sendUnchanged_data()
{
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("theirs");
    QTest::addColumn<int>("sends");

    QTest::newRow("the server holds the base") << int(NxEdit::Holds) << false << 1;
    QTest::newRow("another console changed it") << int(NxEdit::Holds) << true << 0;
    QTest::newRow("it could not be read") << int(NxEdit::Unread) << false << 0;
}

void TestRecordEdit::sendUnchanged()
{
    QFETCH(int, read);
    QFETCH(bool, theirs);
    QFETCH(int, sends);

    ModalScript modal;
    Server peer;
    peer.read = static_cast<NxEdit::Read>(read);
    NxRecordEdit<Rec> edit(peer.held);
    describe(edit, peer);
    edit.setSendUnchanged(true);
    edit.opened(peer.held);
    if (theirs)
        peer.held.volume = 70;
    QCOMPARE(edit.submit(Rec{}), NxEdit::Done);
    QCOMPARE(edit.submit(Rec{}), NxEdit::Done);
    QCOMPARE(peer.sent.size(), sends);
    if (sends)
        QCOMPARE(peer.sent.first(), Rec{});
    QCOMPARE(modal.texts(), QStringList{});
}

void TestRecordEdit::unansweredAddIsNotSentAgainUnasked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("madeAtItsId");
    QTest::addColumn<int>("sends");
    QTest::addColumn<int>("outcome");

    // The server stores the name in its own form ("Hall" for "Hall "): found by its id.
    QTest::newRow("the record at the add's id stands") << 1 << true << 1 << int(NxEdit::Done);
    QTest::newRow("operator declines a second add") << 0 << false << 1 << int(NxEdit::Kept);
    QTest::newRow("operator confirms a second add") << 1 << false << 2 << int(NxEdit::Done);
}

void TestRecordEdit::unansweredAddIsNotSentAgainUnasked()
{
    QFETCH(int, answer);
    QFETCH(bool, madeAtItsId);
    QFETCH(int, sends);
    QFETCH(int, outcome);

    ModalScript modal;
    Server peer;
    peer.results << NxUnanswered::NoAnswer;
    NxRecordEdit<Rec> edit(Rec{}, true);
    describe(edit, peer);
    edit.setMade([&peer, madeAtItsId](const Rec& sent, Rec& made) {
        if (!madeAtItsId)
            return false;
        made = sent;
        made.name = "Hall";
        peer.held = made;
        return true;
    });
    Rec typed;
    typed.name = "Hall ";
    QCOMPARE(edit.submit(typed), NxEdit::Kept);
    modal.boxAnswers << answer;
    QCOMPARE(int(edit.submit(typed)), outcome);
    QCOMPARE(peer.sent.size(), sends);
    if (!madeAtItsId)
        QCOMPARE(modal.texts().at(1),
                 QStringLiteral("No answer has come yet to the add of \"Hall \". The server holds no record of that "
                                "name. Add it again?"));
    else
        QCOMPARE(modal.count(), 1);
}

void TestRecordEdit::lateAddSuccessWithoutItsRecordSaysSo()
{
    ModalScript modal;
    Server peer;
    peer.results << NxUnanswered::NoAnswer;
    NxRecordEdit<Rec> edit(Rec{}, true);
    describe(edit, peer);
    edit.setMade([](const Rec&, Rec&) { return false; });
    Rec typed;
    typed.name = "Hall";
    QCOMPARE(edit.submit(typed), NxEdit::Kept);
    edit.lateAnswer(peer.cseq, 0);
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    QCOMPARE(peer.sent.size(), 1);
    QCOMPARE(modal.texts().last(), QStringLiteral("The server added \"Hall\", but this console does not find the "
                                                  "record it made, so nothing further was sent."));
}

// The one finder of the record an unanswered add made, and the question before a second add
// saying what is known of a record of the add's name.
void TestRecordEdit::theOneFinderOfAnAddsRecord_data()
{
    QTest::addColumn<bool>("stoodBefore");
    QTest::addColumn<QString>("arrives");   // a record that comes during the wait, or none
    QTest::addColumn<int>("arrivesVolume");
    QTest::addColumn<bool>("chosenId");
    QTest::addColumn<QString>("question");   // the question before a second add, or none

    const QString stoodAsSent =
        QStringLiteral("No answer has come yet to the add of \"Hall \". The server holds a record of that name with the "
                       "values sent, which stood before this add was sent. Add it again?");
    QTest::newRow("another console's identical record stood before the send")
        << true << QString() << 50 << false << stoodAsSent;
    QTest::newRow("its record comes, the name without its trailing blank")
        << false << QStringLiteral("Hall") << 50 << false << QString();
    QTest::newRow("a record of its name with other values comes")
        << false << QStringLiteral("Hall") << 99 << false
        << QStringLiteral("No answer has come yet to the add of \"Hall \". The server holds a record of that name with "
                          "other values than were sent. Add it again?");
    QTest::newRow("none of its name")
        << false << QStringLiteral("Lobby") << 50 << false
        << QStringLiteral("No answer has come yet to the add of \"Hall \". The server holds no record of that name. Add "
                          "it again?");
    QTest::newRow("the console chose the id: the record at it, in any form")
        << false << QStringLiteral("HALL") << 99 << true << QString();
}

void TestRecordEdit::theOneFinderOfAnAddsRecord()
{
    QFETCH(bool, stoodBefore);
    QFETCH(QString, arrives);
    QFETCH(int, arrivesVolume);
    QFETCH(bool, chosenId);
    QFETCH(QString, question);

    ModalScript modal;
    modal.boxAnswer = 0;
    Server peer;
    peer.results << NxUnanswered::NoAnswer;
    Records records;
    if (stoodBefore) {
        Rec theirs;
        theirs.id = 3;
        records.list.push_back({3, theirs});
    }
    NxRecordEdit<Rec> edit(Rec{}, true);
    describe(edit, peer);
    edit.setListed([&records] { return records.listed(); });
    if (chosenId) {
        edit.setChosenId([](const Rec& r) { return r.id; });
        edit.setSend([&peer](Rec& r, int* cseq) {
            r.id = 7;
            peer.sent << r;
            *cseq = ++peer.cseq;
            return int(NxUnanswered::NoAnswer);
        });
    }
    Rec typed;
    typed.name = "Hall ";
    QCOMPARE(edit.submit(typed), NxEdit::Kept);
    if (!arrives.isEmpty()) {
        Rec made;
        made.id = chosenId ? 7 : 5;
        made.name = arrives.toStdString();
        made.volume = arrivesVolume;
        records.list.push_back({made.id, made});
    }
    QCOMPARE(int(edit.submit(typed)), int(question.isEmpty() ? NxEdit::Done : NxEdit::Kept));
    QCOMPARE(modal.texts().mid(1), question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(peer.sent.size(), 1);
    QCOMPARE(edit.adding(), !question.isEmpty());
}

// The dialog's OK and a row action in the edit's one shape.
void TestRecordEdit::commitAndAct_data()
{
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("rejected");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("sent") << int(NxEdit::Holds) << 0 << true << false << QStringList();
    QTest::newRow("refused: kept open") << int(NxEdit::Holds) << 1 << false << false
                                        << QStringList{QStringLiteral("Setting Error!")};
    QTest::newRow("deleted: rejected")
        << int(NxEdit::Deleted) << 0 << false << true
        << QStringList{QStringLiteral("This record was deleted on the server meanwhile. Nothing was sent for it.")};
}

void TestRecordEdit::commitAndAct()
{
    QFETCH(int, read);
    QFETCH(int, result);
    QFETCH(bool, closes);
    QFETCH(bool, rejected);
    QFETCH(QStringList, texts);

    ModalScript modal;
    Server peer;
    peer.read = NxEdit::Read(read);
    peer.results << result;
    {
        QDialog dialog;
        QSignalSpy rejects(&dialog, &QDialog::rejected);
        NxRecordEdit<Rec> edit(Rec{});
        describe(edit, peer);
        Rec typed;
        typed.name = "Lobby";
        QCOMPARE(edit.commit(dialog, typed), closes);
        QCOMPARE(rejects.count(), rejected ? 1 : 0);
        QCOMPARE(modal.texts(), texts);
    }
    // A row action changes what the row showed: a volume the row could not show (7, shown as 0)
    // stays the server's on a rename.
    modal.boxes.clear();
    peer.sent.clear();
    peer.results << result;
    peer.held = Rec{};
    peer.held.volume = 7;
    NxRecordEdit<Rec> row(peer.held);
    describe(row, peer);
    Rec shown = peer.held;
    shown.volume = 0;
    row.opened(shown);
    QCOMPARE(row.act([](Rec& r) { r.name = "Foyer"; }), closes);
    QCOMPARE(modal.texts(), texts);
    QCOMPARE(peer.sent.size(), read == NxEdit::Deleted ? 0 : 1);
    if (!peer.sent.isEmpty()) {
        QCOMPARE(peer.sent.first().name, std::string("Foyer"));
        QCOMPARE(peer.sent.first().volume, 7);
    }
}

void TestRecordEdit::memberLists_data()
{
    QTest::addColumn<bool>("ordered");
    QTest::addColumn<std::vector<int>>("base");
    QTest::addColumn<std::vector<int>>("shown");   // what the widgets could show of the base
    QTest::addColumn<std::vector<int>>("server");
    QTest::addColumn<std::vector<int>>("mine");
    QTest::addColumn<bool>("rename");
    QTest::addColumn<std::vector<int>>("sent");
    QTest::addColumn<bool>("asked");

    using L = std::vector<int>;
    const L base{1, 2, 3};
    QTest::newRow("server holds the base: the operator's order stands")
        << true << base << base << base << L{3, 1, 2} << false << L{3, 1, 2} << false;
    QTest::newRow("unordered, both changed: merged member by member")
        << false << base << base << L{1, 2, 3, 9} << L{1, 3, 4} << false << L{1, 3, 9, 4} << false;
    QTest::newRow("ordered, both changed: asked")
        << true << base << base << L{1, 2, 3, 9} << L{3, 2, 1} << false << L{3, 2, 1} << true;
    QTest::newRow("a member twice on the server is kept once")
        << false << base << base << L{1, 2, 2, 3} << L{1, 2, 3, 5} << false << L{1, 2, 3, 5} << false;
    QTest::newRow("a member the widgets did not show stays when another is ticked")
        << false << L{1, 2, 9} << L{1, 2} << L{1, 2, 9} << L{1, 2, 3} << false << L{1, 2, 9, 3} << false;
    QTest::newRow("a member the widgets did not show stays when one is unticked")
        << false << L{1, 2, 9} << L{1, 2} << L{1, 2, 9} << L{1} << false << L{1, 9} << false;
    QTest::newRow("a member the server listed twice is sent once on a rename")
        << false << L{1, 2, 2, 3} << base << L{1, 2, 2, 3} << base << true << base << false;
    QTest::newRow("a member ticked twice is sent once")
        << false << base << base << base << L{1, 2, 3, 4, 4} << false << L{1, 2, 3, 4} << false;
}

void TestRecordEdit::memberLists()
{
    QFETCH(bool, ordered);
    QFETCH(std::vector<int>, base);
    QFETCH(std::vector<int>, shown);
    QFETCH(std::vector<int>, server);
    QFETCH(std::vector<int>, mine);
    QFETCH(bool, rename);
    QFETCH(std::vector<int>, sent);
    QFETCH(bool, asked);

    ModalScript modal;
    Server peer;
    peer.held.members = server;
    Rec opening;
    opening.members = base;
    NxRecordEdit<Rec> edit(opening);
    describe(edit, peer, ordered);
    Rec widgets = opening;
    widgets.members = shown;
    edit.opened(widgets);
    Rec typed = widgets;
    typed.members = mine;
    if (rename)
        typed.name = "Lobby";
    QCOMPARE(edit.submit(typed), NxEdit::Done);
    QCOMPARE(modal.count(), asked ? 1 : 0);
    QCOMPARE(peer.sent.size(), 1);
    QCOMPARE(peer.sent.first().members, sent);
}

// The merge of two changed member lists compares each member a few times per halving, never each
// member with every other. Counted, not timed: at 20,000 members a merge that looks each member
// up by a walk of the list makes over twenty times the comparisons this bound allows.
void TestRecordEdit::memberMergeCostGrowsAsNLogN_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<bool>("repeats");
    QTest::newRow("20,000 members") << 20000 << false;
    QTest::newRow("20,000 members, the server's list holding each twice") << 20000 << true;
}

void TestRecordEdit::memberMergeCostGrowsAsNLogN()
{
    QFETCH(int, members);
    QFETCH(bool, repeats);
    // The base in a scattered order; the operator removed the first 100 and added 100, the
    // server added 100 of its own.
    std::vector<CountedId> base;
    for (int i = 0; i < members; ++i)
        base.push_back({(i * 7919) % members + 1000});
    std::vector<CountedId> mine(base.begin() + 100, base.end());
    std::vector<CountedId> current = base;
    for (int i = 0; i < 100; ++i) {
        mine.push_back({1000000 + i});
        current.push_back({2000000 + i});
    }
    if (repeats)
        current.insert(current.end(), base.begin(), base.end());
    CountedId::compared = 0;
    NxRecordEdit<Rec>::mergeMemberList(base, mine, current);
    const long long n = static_cast<long long>(base.size() + mine.size() + current.size());
    const long long bound = 20 * n * 16; // 16 > log2 of the 80,000 members of the three lists
    QVERIFY2(CountedId::compared <= bound,
             qPrintable(QString("%1 comparisons for %2 members").arg(CountedId::compared).arg(members)));
    // The server's list with the operator's removals taken out, then the operator's additions.
    QCOMPARE(int(current.size()), members - 100 + 100 + 100);
    QCOMPARE(current.front().id, base[100].id);
    QCOMPARE(current.back().id, 1000099);
}

// 100,000 members on both sides: the merge compares O(n log n) times, not O(n * n).
void TestRecordEdit::memberMergeIsNLogN()
{
    const int n = 100000;
    std::vector<Counted> shown;
    std::vector<Counted> mine;
    std::vector<Counted> current;
    for (int i = 0; i < n; ++i) {
        shown.push_back(Counted{i});
        if (i % 10 != 0)
            mine.push_back(Counted{i});
        if (i % 7 != 0)
            current.push_back(Counted{i});
    }
    for (int i = 0; i < n / 10; ++i) {
        mine.push_back(Counted{n + i});
        current.push_back(Counted{2 * n + i});
    }
    Counted::comparisons = 0;
    NxRecordEdit<Rec>::mergeMemberList(shown, mine, current);
    // 2 n log2 n for each of the sorts, searches and the set of members taken.
    const long long bound = 3LL * 2 * n * 17 * 2;
    QVERIFY2(Counted::comparisons < bound, qPrintable(QString::number(Counted::comparisons)));
    std::size_t kept = 0;
    for (int i = 0; i < n; ++i)
        kept += i % 7 != 0 && i % 10 != 0 ? 1 : 0;
    QCOMPARE(current.size(), kept + 2 * (n / 10));
}

// An id merged as any other member: by comparisons, not by the radix sort ids take.
template <typename T>
struct Wrapped
{
    T id{};
    bool operator<(const Wrapped& o) const { return id < o.id; }
    bool operator==(const Wrapped& o) const { return id == o.id; }
};

// Members drawn from `pool` (with repeats), a few hundred per list.
template <typename T>
std::vector<T> drawn(std::mt19937& random, const std::vector<T>& pool, int count)
{
    std::vector<T> out;
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int i = 0; i < count; ++i)
        out.push_back(pool[pick(random)]);
    return out;
}

// The merge and the helpers it shares with the OK give ids the same lists the compared path gives.
template <typename T>
void compareMerges(const std::vector<T>& pool)
{
    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        const std::vector<T> shown = drawn(random, pool, 300);
        std::vector<T> mine(shown.begin() + 20, shown.end());
        const std::vector<T> more = drawn(random, pool, 40);
        mine.insert(mine.end(), more.begin(), more.end());
        std::vector<T> current = drawn(random, pool, 300);
        auto wrap = [](const std::vector<T>& ids) {
            std::vector<Wrapped<T>> out;
            for (T id : ids)
                out.push_back(Wrapped<T>{id});
            return out;
        };
        auto unwrap = [](const std::vector<Wrapped<T>>& members) {
            std::vector<T> out;
            for (const Wrapped<T>& m : members)
                out.push_back(m.id);
            return out;
        };
        std::vector<Wrapped<T>> compared = wrap(current);
        NxRecordEdit<Rec>::mergeMemberList(wrap(shown), wrap(mine), compared);
        NxRecordEdit<Rec>::mergeMemberList(shown, mine, current);
        QCOMPARE(current, unwrap(compared));
        QCOMPARE(NxRecordEdit<Rec>::onceInOrder(mine), unwrap(NxRecordEdit<Rec>::onceInOrder(wrap(mine))));
        std::vector<T> sorted = mine;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        QCOMPARE(NxMemberMerge::sortedOnce(mine), sorted);
    }
}

void TestRecordEdit::idMergeAgreesWithTheComparedMerge_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("close");
    QTest::newRow("ids around zero and at the ends of the int range") << "int" << false;
    QTest::newRow("ids close together, negative ones too") << "int" << true;
    QTest::newRow("64-bit ids, also past 32 bits") << "long long" << false;
    QTest::newRow("64-bit ids close together past 32 bits") << "long long" << true;
    QTest::newRow("unsigned ids") << "unsigned" << false;
    QTest::newRow("unsigned ids close together at the top of the range") << "unsigned" << true;
}

// Ids close together are marked in a table over their range, others radix-sorted: both agree
// with the merge members of any other type get.
void TestRecordEdit::idMergeAgreesWithTheComparedMerge()
{
    QFETCH(QString, kind);
    QFETCH(bool, close);
    auto range = [](auto from, int count) {
        std::vector<decltype(from)> out;
        for (int i = 0; i < count; ++i)
            out.push_back(from + i);
        return out;
    };
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    if (kind == "int" && close) {
        compareMerges<int>(range(-300, 600));
    } else if (kind == "int") {
        compareMerges<int>({lowest, lowest + 1, -65536, -257, -256, -255, -1, 0, 1, 255, 256, 257, 65535, 65536,
                            1 << 24, highest - 1, highest});
    } else if (kind == "long long" && close) {
        compareMerges<long long>(range((1LL << 40) - 200, 400));
    } else if (kind == "long long") {
        const long long big = 1LL << 40;
        compareMerges<long long>({std::numeric_limits<long long>::min(), -big, -1, 0, 1, 255, 256, 1LL << 32,
                                  big, big + 256, std::numeric_limits<long long>::max()});
    } else if (close) {
        compareMerges<unsigned>(range(0xffffffffu - 499, 500));
    } else {
        compareMerges<unsigned>({0u, 1u, 255u, 256u, 0x80000000u, 0xffffff00u, 0xffffffffu});
    }
}

QTEST_MAIN(TestRecordEdit)
#include "tst_recordedit.moc"
