/*
 * Gives one PictureView a still picture, an animation and the still again, and checks that its
 * size, pixmap and movie follow each change.
 */
#include "window/PictureView.h"

#include "platform/picture/PictureLoader.h"
#include "support/PictureBytes.h"

#include <QMovie>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace kalvero;

namespace {

Picture stillPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return Picture::still(PictureKind::Bitmap, image);
}

TEST(PictureView, TakesTheSizeOfItsPictureAndRunsAnimations) {
    PictureView view;
    const Picture still = stillPicture(24, 16);
    view.setPicture(still);
    EXPECT_EQ(view.size(), QSize(24, 16));
    EXPECT_EQ(view.pixmap().size(), QSize(24, 16));
    EXPECT_EQ(view.movie(), nullptr);

    const Picture animation = decodePicture(PictureKind::Gif, test::gif({1, 3, 2}));
    ASSERT_TRUE(animation.isAnimated());
    view.setPicture(animation);
    EXPECT_EQ(view.size(), QSize(4, 4));
    EXPECT_EQ(view.movie(), animation.movie());
    EXPECT_EQ(animation.movie()->state(), QMovie::Running);

    // Taking the animation away must also stop its movie: the view runs the very movie that the
    // local Picture still holds, so dropping the view's pointer alone would leave it running.
    view.setPicture(still);
    EXPECT_EQ(animation.movie()->state(), QMovie::NotRunning);
    EXPECT_EQ(view.size(), QSize(24, 16));
}

} // namespace
