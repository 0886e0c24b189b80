#include "ui/base/NxPeerText.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTableWidgetItem>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace {

const char* const filterName = "nxPeerTextElider";

// Paints an elided form of the label's text in place of the whole text. The label keeps the
// whole text, so its size hint stays that of the text (bounded by its maximum width) and the
// layout gives it room again when the window grows.
class Elider : public QObject
{
public:
    explicit Elider(QLabel* label)
        : QObject(label)
    {
        setObjectName(QLatin1String(filterName));
        label->installEventFilter(this);
    }

    QString shown(const QLabel* label)
    {
        const int width = label->contentsRect().width();
        if (width != cachedWidth || label->text() != cachedSource || label->font() != cachedFont) {
            cachedWidth = width;
            cachedSource = label->text();
            cachedFont = label->font();
            cachedText = label->fontMetrics().elidedText(cachedSource, Qt::ElideRight, qMax(width, 0));
        }
        return cachedText;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* label = static_cast<QLabel*>(watched);
        QPainter painter(label);
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        label->style()->drawItemText(&painter, label->contentsRect(), int(align), label->palette(),
                                     label->isEnabled(), shown(label), label->foregroundRole());
        return true;
    }

private:
    int cachedWidth = -1;
    QString cachedSource;
    QFont cachedFont;
    QString cachedText;
};

Elider* eliderOf(const QLabel* label)
{
    return label->findChild<Elider*>(QLatin1String(filterName), Qt::FindDirectChildrenOnly);
}

bool isDirectionControl(uint c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isDirectionMark(uint c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

bool isMark(uint c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// True when no unit of the text can be part of a character of more than one unit or steer the
// direction: such a text within the limit is shown as it is.
bool isSimple(const QString& text)
{
    for (const QChar ch : text) {
        const ushort c = ch.unicode();
        if (c < 0x0300)
            continue;
        if (ch.isSurrogate() || isDirectionControl(c) || isDirectionMark(c) || isMark(c) || c == 0x200D)
            return false;
    }
    return true;
}

// One character (a grapheme) as it is drawn: its first code point, at most MarkLimit marks and at
// most ClusterLimit code points in all.
void appendCluster(const QString& text, int start, int end, QString& out)
{
    int points = 0;
    int marks = 0;
    for (int i = start; i < end;) {
        uint c = text.at(i).unicode();
        int units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < end && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        const int at = i;
        i += units;
        if (isDirectionMark(c))
            continue;
        if (isDirectionControl(c)) {
            out += QChar(QChar::ReplacementCharacter);
            continue;
        }
        if (points >= NxPeerText::ClusterLimit)
            continue;
        if (points > 0 && isMark(c)) {
            if (marks >= NxPeerText::MarkLimit)
                continue;
            ++marks;
        }
        ++points;
        out += text.midRef(at, units);
    }
}

} // namespace

namespace NxPeerText {

QString shownForm(const QString& text, int limit)
{
    if (text.size() <= limit && isSimple(text))
        return text;
    QString out;
    out.reserve(qMin(text.size(), limit) + 1);
    QString cluster;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int start = 0;
    while (start < text.size()) {
        int end = finder.toNextBoundary();
        if (end <= start)
            end = text.size();
        cluster.clear();
        appendCluster(text, start, end, cluster);
        if (out.size() + cluster.size() > limit)
            return out + QChar(0x2026);
        out += cluster;
        start = end;
    }
    return out;
}

QString noticeText(const QString& text)
{
    return shownForm(text, NoticeLimit);
}

QString cellText(const QString& text)
{
    return shownForm(text, CellLimit);
}

void setCellText(QTableWidgetItem* item, const QString& text)
{
    const QString shown = cellText(text);
    item->setText(shown);
    if (shown.size() != text.size() || shown != text)
        item->setData(SourceTextRole, text);
    else if (item->data(SourceTextRole).isValid())
        item->setData(SourceTextRole, QVariant());
}

QString sourceText(const QTableWidgetItem* item)
{
    if (!item)
        return QString();
    const QVariant source = item->data(SourceTextRole);
    return source.isValid() ? source.toString() : item->text();
}

void setPlain(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void setElided(QLabel* label, const QString& text)
{
    if (!eliderOf(label)) {
        new Elider(label);
        label->setMinimumWidth(qMax(label->minimumWidth(), 1));
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            label->setMaximumWidth(qMax(label->minimumWidth(), screen->availableGeometry().width() / 2));
    }
    const QString shown = noticeText(text);
    setPlain(label, shown);
    // A tooltip is read as rich text when it looks like markup: give it the text escaped.
    label->setToolTip(shown.isEmpty() ? QString() : Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal));
    label->update();
}

QString shownText(const QLabel* label)
{
    Elider* elider = eliderOf(label);
    return elider ? elider->shown(label) : label->text();
}

} // namespace NxPeerText
