#include "support/WindowFixture.h"

#include "window/CalGrid.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

namespace kalvero {
namespace {

class ToolBarAndKeys : public WindowFixture {
protected:
    TKalveroF& shown() {
        TKalveroF& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return w;
    }
};

// Whether the opaque pixels of `glyph` appear unchanged somewhere in `shot`:
// a glyph scaled to another size matches nowhere.
bool showsGlyph(const QImage& shot, const QImage& glyph) {
    const QImage s = shot.convertToFormat(QImage::Format_ARGB32);
    const QImage g = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y + g.height() <= s.height(); ++y) {
        for (int x = 0; x + g.width() <= s.width(); ++x) {
            bool same = true;
            for (int gy = 0; same && gy < g.height(); ++gy)
                for (int gx = 0; same && gx < g.width(); ++gx)
                    if (qAlpha(g.pixel(gx, gy)) == 255)
                        same = g.pixel(gx, gy) == s.pixel(x + gx, y + gy);
            if (same)
                return true;
        }
    }
    return false;
}

TEST_F(ToolBarAndKeys, ToolBarButtonsShowTheirGlyphsAtTheirOwnSize) {
    TKalveroF& w = shown();
    int checked = 0;
    for (QToolButton* button : w.ToolBar1->findChildren<QToolButton*>()) {
        if (!button->isVisible() || button->icon().isNull())
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage shot = button->grab().toImage();
        EXPECT_TRUE(showsGlyph(shot, button->icon().pixmap(QSize(16, 16), 1.0).toImage()))
            << "button " << button->width() << " x " << button->height();
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

} // namespace
} // namespace kalvero
