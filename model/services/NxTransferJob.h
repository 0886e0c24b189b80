#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>

class NxTranscodeProcess;

// One upload or download of the transfer queue; a plain record copied by value.
struct NxTransferJob
{
    enum State {
        Downloading = 0,
        Uploading = 1,
        Paused = 2,
        Idle = 3,
        WaitingEncode = 4,
        Encoding = 5,
        Failed = 6,
    };

    int id = 0;
    int handle = 0;             // passed to stopTransfer; always 0
    int state = Paused;
    char name[128] = {};
    int errorTicks = 0;         // timer ticks seen since the job failed
    qint64 totalBytes = 0;
    qint64 doneBytes = 0;       // as the last progress report gave it
    qint64 shownBytes = 0;      // as the last timer tick showed it
    char srcPath[256] = {};     // remote path of a download; local file (then its MP3) of an upload
    char dstPath[256] = {};     // local path of a download; remote path of an upload
    NxTranscodeProcess *transcoder = nullptr;
    // False while a download waits for the service's own length (the listed size is only what
    // the listing said); such a job is not done before the length came. Not in the note file.
    bool lengthKnown = true;
    // True for an upload: its failure reads as an upload failure. Not in the note file.
    bool upload = false;
    // A failed job: why (the file service's text; empty for a network failure), when its row
    // first showed the failure, and whether the operator acted on the queue since. Not in the
    // note file.
    QString failReason;
    qint64 failShownAtMs = 0;
    bool failSeen = false;
    // A failed upload whose answer did not come: the service may have stored the file. Not in
    // the note file.
    bool unanswered = false;

    void init() { *this = NxTransferJob(); }

    // Hash of the name: h = h * 33 + c from 5381 over the bytes as signed
    // values, 32-bit wrapping, low 31 bits.
    static int idOfName(const char *name);
    // Text shown for a state (column 0 of the table); empty outside 0..6.
    static QString stateText(int state);
    // Column 0 of this job's row: its state's text, or for a failed upload the upload-failure text
    // (the no-answer text when its answer did not come).
    QString rowStateText() const;
    static QString uploadFailedText();    // "Upload Error"
    static QString noAnswerText();        // "No Answer"

    // Copies text into a field; false (field unchanged) when it does not fit.
    static bool setField(char *field, int size, const char *text);
    // Copies a display name, cut at a character boundary when it is too long.
    void setName(const char *text);
};

// Writer of the tagged records of the note file.
class NxFileNote
{
public:
    static const int recordSize = 695;      // tag plus one job
    static const char tag[8];               // "classb:"

    explicit NxFileNote(const char *path);
    virtual ~NxFileNote();
    virtual int read(void *buffer, int length);
    virtual int write(const char *data, unsigned length);

    int open(const char *mode);
    void close();
    bool checkTag();
    bool isOpen() const { return mFile != nullptr; }

    // The 688 bytes behind the tag for one job, little-endian, field by field,
    // every byte not covered by a field zero (the in-memory transcoder is not
    // written).
    static QByteArray jobData(const NxTransferJob &job);

private:
    std::FILE *mFile = nullptr;
    char mPath[256] = {};
};
