/*
 * Loads the eight shadow images on the first call and returns the same array from then on.
 */
#include "ui/base/ShadowWidget.h"

const QPixmap* nxShadowPixmaps()
{
    // Built on first use, because a QPixmap needs the application object to exist.
    static const QPixmap pixmaps[8] = {
        QPixmap(":/images/shadow/shadow-left"),      QPixmap(":/images/shadow/shadow-right"),
        QPixmap(":/images/shadow/shadow-top"),       QPixmap(":/images/shadow/shadow-bottom"),
        QPixmap(":/images/shadow/shadow-left-top"),  QPixmap(":/images/shadow/shadow-right-top"),
        QPixmap(":/images/shadow/shadow-left-bottom"), QPixmap(":/images/shadow/shadow-right-bottom"),
    };
    return pixmaps;
}
