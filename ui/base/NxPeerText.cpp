#include "ui/base/NxPeerText.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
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

} // namespace

namespace NxPeerText {

QString noticeText(const QString& text)
{
    if (text.size() <= NoticeLimit)
        return text;
    int cut = NoticeLimit;
    // Never split a character that takes two UTF-16 units.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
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
    setPlain(label, text);
    // A tooltip is read as rich text when it looks like markup: give it the text escaped.
    label->setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
    label->update();
}

QString shownText(const QLabel* label)
{
    Elider* elider = eliderOf(label);
    return elider ? elider->shown(label) : label->text();
}

} // namespace NxPeerText
