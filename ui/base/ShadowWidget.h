#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>

// Shadow images, loaded once: left, right, top, bottom, left-top, right-top, left-bottom, right-bottom.
const QPixmap* nxShadowPixmaps();

// Frameless translucent top-level window that paints a 6-pixel shadow band around a white body.
// Derived windows keep a 6-pixel outer margin in their top layout so no child covers the band.
template <class Base>
class ShadowWidget : public Base
{
public:
    static constexpr int ShadowWidth = 6;

    explicit ShadowWidget(QWidget* parent = nullptr)
        : Base(parent)
    {
        this->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                             | Qt::WindowMaximizeButtonHint);
        this->setAttribute(Qt::WA_TranslucentBackground);
    }
    ~ShadowWidget() override = default;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawShadow(painter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRect(ShadowWidth, ShadowWidth, this->width() - 2 * ShadowWidth,
                         this->height() - 2 * ShadowWidth);
    }

    void drawShadow(QPainter& painter)
    {
        const QPixmap* px = nxShadowPixmaps();
        const int w = this->width(), h = this->height(), s = ShadowWidth;
        painter.drawPixmap(0, 0, s, s, px[4]);
        painter.drawPixmap(w - s, 0, s, s, px[5]);
        painter.drawPixmap(0, h - s, s, s, px[6]);
        painter.drawPixmap(w - s, h - s, s, s, px[7]);
        const QSize side(s, h - 2 * s), edge(w - 2 * s, s);
        painter.drawPixmap(0, s, px[0].scaled(side, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        painter.drawPixmap(w - s, s, px[1].scaled(side, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        painter.drawPixmap(s, 0, px[2].scaled(edge, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        painter.drawPixmap(s, h - s, px[3].scaled(edge, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
};
